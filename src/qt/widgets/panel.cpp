/*
 * A QFrame with a one-pixel panel bevel, sunken or raised by Bevel, filled with its own colour and
 * one centred line of text. Each setter does nothing for an unchanged value and repaints
 * otherwise; setText also raises a name-changed accessibility event.
 */
#include "qt/widgets/panel.h"

#include <QAccessible>
#include <QPainter>

namespace np72::qt {

Panel::Panel(Bevel bevel, QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | (bevel == Bevel::Lowered ? QFrame::Sunken : QFrame::Raised));
  setLineWidth(1);
}

void Panel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
  // A panel that holds no controls is read as its text.
  QAccessibleEvent event(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void Panel::setColour(const QColor& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  update();
}

void Panel::paintEvent(QPaintEvent* event) {
  {
    // The painter lives in its own scope so that it has ended before QFrame::paintEvent opens
    // another on the same widget.
    QPainter painter(this);
    painter.fillRect(rect(), colour_.isValid() ? colour_ : palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
  }
  QFrame::paintEvent(event);  // the bevel, over the fill
}

}  // namespace np72::qt
