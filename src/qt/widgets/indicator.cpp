/*
 * Draws a filled square with a black outline once paintWith has given it a colour, and tells
 * assistive technology whenever its state in words changes.
 */
#include "qt/widgets/indicator.h"

#include <QAccessible>
#include <QPainter>

namespace np72::qt {

Indicator::Indicator(QWidget* parent) : QWidget(parent) {}

void Indicator::paintWith(const QColor& brush, const QString& state) {
  brush_ = brush;
  painted_ = true;
  update();
  // Only a changed state sends NameChanged, so repainting in the same state stays quiet for screen
  // readers.
  if (state == state_) return;
  state_ = state;
  QAccessibleEvent event(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void Indicator::paintEvent(QPaintEvent*) {
  if (!painted_) return;
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(brush_.isValid() ? brush_ : palette().color(QPalette::Button));
  // The rectangle from (0, 0) to (10, 10): its outline lies on the outermost pixels.
  painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

}  // namespace np72::qt
