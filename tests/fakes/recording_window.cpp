/*
 * This window stands in for the real one and records every change made to it. Each change is
 * logged as a text line in calls, and in the shared journal when one is set. The resulting state
 * is kept per control in maps that tests read directly. Masked fields are held as MaskedField
 * objects, so placing, typing and reading back behave as they do in the form. The constructor
 * seeds all state from ControlTable, so a test starts from the form's defined initial state.
 */
#include "recording_window.h"

#include "window/control_table.h"

namespace np72::testing {

namespace {
// "?" covers any colour value outside the three named ones.
const char* ColourName(Colour colour) {
  switch (colour) {
    case Colour::Red: return "Red";
    case Colour::Green: return "Green";
    case Colour::ButtonFace: return "ButtonFace";
  }
  return "?";
}
}  // namespace

RecordingWindow::RecordingWindow() {
  // The start state of the form's definition.
  for (const ControlRow& row : ControlTable()) {
    // Every row gets a visible entry. Masked fields get their text placed through MaskedField,
    // memos get no text entry, and every other control gets its text.
    visible[row.id] = row.visibleAtStart;
    if (row.kind == ControlKind::MaskedField) {
      fields[row.id].Place(row.text);
    } else if (row.kind != ControlKind::Memo) {
      texts[row.id] = row.text;
    }
  }
}

void RecordingWindow::SetText(Control control, std::string_view text) {
  texts[control] = std::string(text);
  Record(std::string("SetText ") + ControlName(control) + " " + std::string(text));
}

void RecordingWindow::SetMaskText(Control control, std::string_view text) {
  // fields.at throws std::out_of_range for a control that is not a masked field.
  fields.at(control).Place(text);
  Record(std::string("SetMaskText ") + ControlName(control) + " " + std::string(text));
}

std::string RecordingWindow::MaskText(Control control) const {
  return fields.at(control).ReadBack();
}

void RecordingWindow::TypeOver(Control control, std::string_view digits) {
  MaskedField& field = fields.at(control);
  // The whole field is erased, then each digit is typed as a keystroke. This is operator input, so
  // it is not recorded as a call.
  field.Erase(0, MaskedField::kPositions);
  for (const char digit : digits) field.Type(digit);
}

bool RecordingWindow::MaskEdited(Control control) const {
  return fields.at(control).Edited();
}

void RecordingWindow::Clear(Control control) {
  // A masked field is cleared through MaskedField; for any other control the text is emptied, and
  // an entry is created if none existed.
  if (auto field = fields.find(control); field != fields.end()) {
    field->second.Clear();
  } else {
    texts[control].clear();
  }
  Record(std::string("Clear ") + ControlName(control));
}

void RecordingWindow::SetColour(Control control, Colour colour) {
  colours[control] = colour;
  Record(std::string("SetColour ") + ControlName(control) + " " + ColourName(colour));
}

void RecordingWindow::SetVisible(Control control, bool shown) {
  visible[control] = shown;
  Record(std::string(shown ? "Show " : "Hide ") + ControlName(control));
}

void RecordingWindow::PaintImage(Control control, Colour colour) {
  // One brush is kept for every control, so ImageBrush returns the colour of the last paint on any
  // image; paints keeps the whole history.
  brush = colour;
  paints.push_back(colour);
  Record(std::string("PaintImage ") + ControlName(control) + " " + ColourName(colour));
}

Colour RecordingWindow::ImageBrush(Control) const {
  return brush;
}

void RecordingWindow::AppendLine(Control, std::string_view line) {
  log.emplace_back(line);
  Record("AppendLine " + std::string(line));
}

void RecordingWindow::ClearLines(Control) {
  log.clear();
  Record("ClearLines");
}

void RecordingWindow::ClearSeries(Control) {
  series.clear();
  ++seriesClears;
  Record("ClearSeries");
}

// Points are not recorded as calls, so charting never shows in calls or the journal.
void RecordingWindow::AddPoint(Control, int x, int y, Colour colour) {
  series.push_back({x, y, colour});
}

// The call goes to the journal before it is moved into calls.
void RecordingWindow::Record(std::string call) {
  if (journal) journal->push_back(call);
  calls.push_back(std::move(call));
}

}  // namespace np72::testing
