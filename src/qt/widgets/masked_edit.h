// A "9999" masked field: four positions, digits only, typed over, an
// underscore drawn for each empty position.
#pragma once

#include <QString>
#include <QWidget>
#include <algorithm>

#include "window/masked_field.h"

namespace np72::qt {

class MaskedEdit final : public QWidget {
  Q_OBJECT

 public:
  explicit MaskedEdit(QWidget* parent);

  // Read back with a space in each empty position: "100 ".
  QString text() const;
  // As drawn: "100_".
  QString displayText() const;
  void setText(const QString& text);
  void clear();
  // The operator changed the field since setText or clear.
  bool edited() const { return field_.Edited(); }
  int cursorPosition() const { return field_.Caret(); }
  bool hasSelectedText() const { return anchor_ != field_.Caret(); }
  int selectionStart() const { return std::min(anchor_, field_.Caret()); }
  int selectionEnd() const { return std::max(anchor_, field_.Caret()); }
  // From `anchor` to the caret at `caret`; equal, no selection.
  void setSelection(int anchor, int caret);
  // Where the character at `position` is drawn, and the position nearest to
  // `x`, in the field's own coordinates.
  QRect characterRect(int position) const;
  int positionAt(int x) const;

 Q_SIGNALS:
  // A typed digit found no position to go in; the field beeps.
  void refused();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Repaints and tells assistive technology of a new text or caret.
  void Changed(const QString& textBefore, int caretBefore);
  void MoveCaret(int position, bool extend);
  // Empties the selection; false when nothing was selected.
  bool EraseSelection();
  QRect TextRect() const;

  MaskedField field_;
  int anchor_ = 0;  // the other end of the selection; the caret is field_'s
};

}  // namespace np72::qt
