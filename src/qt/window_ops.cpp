/*
 * Carries out the WindowOps calls on the main window's widgets. As looks each control up in
 * MainWindow and casts it to the class the call needs, throwing logic_error with the control's
 * name on a mismatch. Colours pass through ToQColor, where the button face becomes an invalid
 * QColor. The indicator's last brush is kept in brush_, since that is what ImageBrush returns.
 */
#include "qt/window_ops.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>

#include "qt/widgets/chart.h"
#include "qt/widgets/indicator.h"
#include "qt/widgets/masked_edit.h"
#include "qt/widgets/panel.h"

namespace np72::qt {

namespace {

QString FromUtf8(std::string_view text) {
  // The length is passed explicitly, because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The indicator's colour as assistive technology reads it.
QString ColourInWords(Colour colour) {
  switch (colour) {
    case Colour::Red: return QStringLiteral("красный");
    case Colour::Green: return QStringLiteral("зелёный");
    case Colour::ButtonFace: break;
  }
  // ButtonFace and any value outside the switch both get this word.
  return QStringLiteral("погашен");
}

}  // namespace

QColor ToQColor(Colour colour) {
  switch (colour) {
    case Colour::Red: return QColor(kRedRgb.r, kRedRgb.g, kRedRgb.b);
    case Colour::Green: return QColor(kGreenRgb.r, kGreenRgb.g, kGreenRgb.b);
    case Colour::ButtonFace: break;
  }
  // A default QColor is invalid, which Panel and the other widgets take as "paint the palette's
  // button face".
  return {};
}

template <class Widget>
Widget& QtWindowOps::As(Control control) const {
  // Series1 is drawn by the chart that holds it.
  auto* widget = qobject_cast<Widget*>(window_.widget(control == Control::Series1 ? Control::Chart1 : control));
  // qobject_cast gives null both for a missing widget and for one of another class, so both cases
  // throw here.
  if (widget == nullptr) throw std::logic_error(std::string("no such operation on ") + ControlName(control));
  return *widget;
}

void QtWindowOps::SetText(Control control, std::string_view text) {
  QWidget* widget = window_.widget(control);
  const QString value = FromUtf8(text);
  // Tried in turn: label, panel, line edit; anything else must be a button, or As throws.
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(value);
    label->resize(label->sizeHint());  // a label follows its text, growing to the right
  } else if (auto* panel = qobject_cast<Panel*>(widget)) {
    panel->setText(value);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // Set again, an edit would lose the selection the operator made in it.
    if (edit->text() != value) edit->setText(value);
  } else {
    As<QAbstractButton>(control).setText(value);
  }
}

void QtWindowOps::SetMaskText(Control control, std::string_view text) {
  As<MaskedEdit>(control).setText(FromUtf8(text));
}

std::string QtWindowOps::MaskText(Control control) const {
  return As<MaskedEdit>(control).text().toStdString();
}

bool QtWindowOps::MaskEdited(Control control) const {
  return As<MaskedEdit>(control).edited();
}

void QtWindowOps::Clear(Control control) {
  // MaskedEdit derives from QWidget, not QLineEdit, so it is tried first; As<QLineEdit> would
  // throw for it.
  if (auto* masked = qobject_cast<MaskedEdit*>(window_.widget(control))) {
    masked->clear();
  } else {
    As<QLineEdit>(control).clear();
  }
}

void QtWindowOps::SetColour(Control control, Colour colour) {
  As<Panel>(control).setColour(ToQColor(colour));
}

void QtWindowOps::SetVisible(Control control, bool visible) {
  window_.widget(control)->setVisible(visible);
}

void QtWindowOps::PaintImage(Control control, Colour brush) {
  As<Indicator>(control).paintWith(ToQColor(brush), ColourInWords(brush));
  // Set only after the paint, so a control that is no indicator throws and leaves the kept brush
  // as it was.
  brush_ = brush;
}

Colour QtWindowOps::ImageBrush(Control control) const {
  As<Indicator>(control);  // only the indicator has a brush
  return brush_;
}

void QtWindowOps::AppendLine(Control control, std::string_view line) {
  As<QPlainTextEdit>(control).appendPlainText(FromUtf8(line));
}

void QtWindowOps::ClearLines(Control control) {
  As<QPlainTextEdit>(control).clear();
}

void QtWindowOps::ClearSeries(Control series) {
  // Series1 resolves to Chart1 inside As, so a series name reaches the chart that draws it.
  As<Chart>(series).clearPoints();
}

void QtWindowOps::AddPoint(Control series, int x, int y, Colour colour) {
  As<Chart>(series).addPoint(x, y, ToQColor(colour));
}

WindowHandle QtWindowOps::Handle() {
  // winId gives the native handle, creating a native window for the widget if it has none yet.
  return static_cast<WindowHandle>(window_.winId());
}

}  // namespace np72::qt
