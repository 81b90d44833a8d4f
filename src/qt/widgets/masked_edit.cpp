/*
 * A Qt widget that edits a MaskedField. Key, mouse and focus events move the field's caret or
 * change its positions, while the widget itself keeps only the selection's anchor. Each mutator
 * and handled event records the text and caret before it acts and then calls Changed, which
 * repaints and, when accessibility is active, reports a new text or a moved caret. Painting and
 * hit testing share one layout: characterRect and positionAt both measure displayText inside
 * TextRect, so the caret, the highlight and the clicks line up with the drawn characters.
 */
#include "qt/widgets/masked_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace np72::qt {

namespace {

// Pixels kept clear at the left and right of the style's contents rectangle; TextRect applies it,
// so it shifts drawing and hit testing alike.
constexpr int kTextMargin = 2;

}  // namespace

MaskedEdit::MaskedEdit(QWidget* parent) : QWidget(parent) {
  // The operator may be looking at the bench rather than at the field; a
  // Windows masked field beeps too, so both tools sound alike.
  connect(this, &MaskedEdit::refused, this, &QApplication::beep);
  setFocusPolicy(Qt::StrongFocus);
  // With input methods off, text reaches the widget only through keyPressEvent, one key text at a
  // time.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setCursor(Qt::IBeamCursor);
  setBackgroundRole(QPalette::Base);
}

QString MaskedEdit::text() const {
  return QString::fromStdString(field_.ReadBack());
}

QString MaskedEdit::displayText() const {
  return QString::fromStdString(field_.Display());
}

void MaskedEdit::setText(const QString& text) {
  const QString before = this->text();
  // The caret is read before Place, so Changed can report a caret that the placement moved.
  const int caret = field_.Caret();
  field_.Place(text.toStdString());
  // The anchor follows the new caret, so setText leaves nothing selected.
  anchor_ = field_.Caret();
  Changed(before, caret);
}

void MaskedEdit::clear() {
  const QString before = text();
  const int caret = field_.Caret();
  field_.Clear();
  anchor_ = field_.Caret();
  Changed(before, caret);
}

void MaskedEdit::setSelection(int anchor, int caret) {
  const QString before = text();
  const int caretBefore = field_.Caret();
  // The anchor goes through the field's SetCaret and is read back, so it takes whatever position
  // the field accepts, under the same rule as the caret.
  field_.SetCaret(anchor);
  anchor_ = field_.Caret();
  field_.SetCaret(caret);
  Changed(before, caretBefore);
}

void MaskedEdit::Changed(const QString& textBefore, int caretBefore) {
  update();
  // Repainting never waits on accessibility; the events are only built when a client listens.
  if (!QAccessible::isActive()) return;
  if (const QString after = text(); after != textBefore) {
    // The whole old and new texts are reported from position 0, not just the part that differs.
    QAccessibleTextUpdateEvent event(this, 0, textBefore, after);
    QAccessible::updateAccessibility(&event);
  }
  if (field_.Caret() != caretBefore) {
    QAccessibleTextCursorEvent event(this, field_.Caret());
    QAccessible::updateAccessibility(&event);
  }
}

void MaskedEdit::MoveCaret(int position, bool extend) {
  field_.SetCaret(position);
  // Without `extend`, the anchor joins the caret and the selection collapses; with it, the anchor
  // stays and the selection runs from it to the new caret.
  if (!extend) anchor_ = field_.Caret();
}

bool MaskedEdit::EraseSelection() {
  if (!hasSelectedText()) return false;
  // The lower end goes first whichever way the selection was made: anchor 3 with caret 1 erases
  // from 1 to 3.
  field_.Erase(std::min(anchor_, field_.Caret()), std::max(anchor_, field_.Caret()));
  anchor_ = field_.Caret();
  return true;
}

void MaskedEdit::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  // Caret and text are taken before any branch, so every handled key ends in one Changed call that
  // sees the whole effect.
  const int caret = field_.Caret();
  const QString before = text();
  if (event == QKeySequence::SelectAll) {
    anchor_ = 0;
    // Select all: anchor at 0, caret past the last position.
    field_.SetCaret(MaskedField::kPositions);
  } else if (event->key() == Qt::Key_Left) {
    MoveCaret(caret - 1, shift);
  } else if (event->key() == Qt::Key_Right) {
    MoveCaret(caret + 1, shift);
  } else if (event->key() == Qt::Key_Home) {
    MoveCaret(0, shift);
  } else if (event->key() == Qt::Key_End) {
    MoveCaret(MaskedField::kPositions, shift);
  } else if (event->key() == Qt::Key_Backspace) {
    if (!EraseSelection()) field_.Backspace();
    // The anchor follows the caret that Backspace moved, so no stale selection remains.
    anchor_ = field_.Caret();
  } else if (event->key() == Qt::Key_Delete) {
    if (!EraseSelection()) field_.Delete();
  } else if (event->text().size() == 1 && event->text()[0].isDigit() && event->text()[0].unicode() < 0x80) {
    EraseSelection();
    // A refused digit emits refused, which the constructor's connection turns into a beep.
    if (!field_.Type(event->text()[0].toLatin1())) Q_EMIT refused();
    anchor_ = field_.Caret();
  } else {
    // Anything else is no digit: the field keeps its text, the window may use the key.
    QWidget::keyPressEvent(event);
    // Returning here skips Changed, since an unhandled key changed nothing.
    return;
  }
  Changed(before, caret);
}

// Advances while the middle of the next character lies left of x, so a click rounds to the nearer
// boundary. With characters 8 pixels wide, an offset of 11 gives 1, because 0+4 < 11 but 8+4 is
// not. The result runs from 0 to the text's length.
int MaskedEdit::positionAt(int x) const {
  const QString shown = displayText();
  const int offset = x - TextRect().left();
  int position = 0;
  while (position < shown.size() &&
         fontMetrics().horizontalAdvance(shown.left(position)) + fontMetrics().horizontalAdvance(shown[position]) / 2 <
             offset) {
    ++position;
  }
  return position;
}

QRect MaskedEdit::characterRect(int position) const {
  const QString shown = displayText();
  const QRect area = TextRect();
  const QFontMetrics metrics = fontMetrics();
  // The character box is centred vertically in the text area.
  const int top = area.top() + (area.height() - metrics.height()) / 2;
  // Outside the text the width is 0: at the end position this gives the zero-width box where the
  // caret after the last character is drawn.
  const int width = position >= 0 && position < shown.size() ? metrics.horizontalAdvance(shown[position]) : 0;
  return QRect(area.left() + metrics.horizontalAdvance(shown.left(position)), top, width, metrics.height());
}

void MaskedEdit::mousePressEvent(QMouseEvent* event) {
  const int caret = field_.Caret();
  MoveCaret(positionAt(event->position().toPoint().x()), event->modifiers().testFlag(Qt::ShiftModifier));
  setFocus(Qt::MouseFocusReason);
  // A click changes only the caret, so the current text serves as the text before.
  Changed(text(), caret);
}

// Dragging with the button held selects the positions crossed, as in any
// edit: the digits typed then replace them.
void MaskedEdit::mouseMoveEvent(QMouseEvent* event) {
  // Only drags with the left button held move the caret; other moves are ignored.
  if (!event->buttons().testFlag(Qt::LeftButton)) return;
  const int caret = field_.Caret();
  MoveCaret(positionAt(event->position().toPoint().x()), true);
  Changed(text(), caret);
}

// As an edit selects the word: here the whole value, for the digits typed to replace.
void MaskedEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) setSelection(0, MaskedField::kPositions);
}

void MaskedEdit::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Entered by Tab, the field has its value selected, so that digits typed
  // replace it rather than overwrite it from the left.
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    setSelection(0, MaskedField::kPositions);
  }
  // The caret and the selection are drawn only with focus, so a change of focus needs a repaint.
  update();
}

void MaskedEdit::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

QRect MaskedEdit::TextRect() const {
  // Built as paintEvent builds its frame, so the contents rectangle matches the panel actually
  // drawn.
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  return style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).adjusted(kTextMargin, 0, -kTextMargin, 0);
}

void MaskedEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

  // Only the field with the focus shows its selection, as an edit does.
  if (hasSelectedText() && hasFocus()) {
    // The box from the first selected character to the last one; selectionEnd is one past the
    // last, hence the minus one.
    painter.fillRect(characterRect(selectionStart()).united(characterRect(selectionEnd() - 1)),
                     palette().brush(QPalette::Highlight));
  }
  const QRect first = characterRect(0);
  painter.setPen(palette().color(QPalette::Text));
  // The baseline is the top of the first character box plus the font's ascent.
  painter.drawText(QPoint(first.left(), first.top() + fontMetrics().ascent()), displayText());
  if (hasFocus()) {
    const QRect caret = characterRect(field_.Caret());
    // The caret is a one-pixel bar at the left edge of the character at the caret.
    painter.fillRect(QRect(caret.left(), caret.top(), 1, caret.height()), palette().color(QPalette::Text));
  }
}

}  // namespace np72::qt
