/*
 * Keeps four positions, a caret from 0 to 4 and an edited flag. Place resets the caret and the
 * flag, the editing calls change positions at or before the caret and set the flag, and Render
 * fills empty positions with a chosen character.
 */
#include "window/masked_field.h"

#include <algorithm>

namespace np72 {

void MaskedField::Place(std::string_view text) {
  for (int i = 0; i < kPositions; ++i) {
    // A missing or space character leaves the position empty: "7 9" gives 7, empty, 9, empty.
    const bool given = static_cast<std::size_t>(i) < text.size() && text[i] != ' ';
    positions_[i] = given ? text[i] : kEmpty;
  }
  caret_ = 0;
  edited_ = false;
}

void MaskedField::Clear() {
  Place({});
}

std::string MaskedField::Render(char empty) const {
  std::string text(kPositions, empty);
  for (int i = 0; i < kPositions; ++i) {
    if (positions_[i] != kEmpty) text[i] = positions_[i];
  }
  return text;
}

void MaskedField::SetCaret(int position) {
  caret_ = std::clamp(position, 0, kPositions);
}

bool MaskedField::Type(char character) {
  if (character < '0' || character > '9' || caret_ >= kPositions) return false;
  positions_[caret_++] = character;
  edited_ = true;
  return true;
}

void MaskedField::Backspace() {
  if (caret_ == 0) return;
  positions_[--caret_] = kEmpty;
  edited_ = true;
}

void MaskedField::Delete() {
  if (caret_ == kPositions) return;
  positions_[caret_] = kEmpty;
  edited_ = true;
}

void MaskedField::Erase(int first, int last) {
  first = std::clamp(first, 0, kPositions);
  // A reversed range empties nothing: Erase(3, 1) only moves the caret to 3.
  last = std::clamp(last, first, kPositions);
  std::fill(positions_.begin() + first, positions_.begin() + last, kEmpty);
  caret_ = first;
  if (first < last) edited_ = true;
}

}  // namespace np72
