/*
 * Paints a line chart with fixed axes from a ChartSetup: the title centred at the top, a dotted
 * grid with tick labels every kXStep along x and every kYStep along y, a hollow frame, then
 * straight segments between consecutive stored points. addPoint and clearPoints only change the
 * point list and request a repaint. paintEvent recomputes the plot area from the current size and
 * fonts each time, and Map turns data values into positions in that area.
 */
#include "qt/widgets/chart.h"

#include <QPainter>

#include "qt/fonts.h"

namespace np72::qt {

namespace {

constexpr int kXStep = 20;
constexpr int kYStep = 250;
constexpr int kMargin = 8;
constexpr int kTickLength = 4;

}  // namespace

Chart::Chart(const ChartSetup& setup, QWidget* parent) : QWidget(parent), setup_(setup), titleFont_(ToQFont(setup.titleFont)) {
  // Reserved up front, so adding a reading's points rarely reallocates.
  points_.reserve(256);
}

void Chart::clearPoints() {
  points_.clear();
  update();
}

void Chart::addPoint(int x, int y, const QColor& colour) {
  points_.push_back({x, y, colour});
  update();
}

QRect Chart::PlotArea() const {
  const QFontMetrics labels = fontMetrics();
  // Leaves room on the left for a y label as wide as the text of yMax, plus a tick and a 4-pixel
  // gap.
  const int left = kMargin + labels.horizontalAdvance(QString::number(setup_.yMax)) + kTickLength + 4;
  const int top = kMargin + QFontMetrics(titleFont_).height() + kMargin;
  const int bottom = height() - kMargin - labels.height() - kTickLength;
  return QRect(QPoint(left, top), QPoint(width() - 2 * kMargin, bottom));
}

QPointF Chart::Map(const QRect& area, double x, double y) const {
  // With xMin 0, xMax 200 and an area 400 wide starting at 50, x 50 gives fx 0.25 and lands at 50
  // + 100 = 150; y is flipped, so yMin sits on the bottom edge.
  const double fx = (x - setup_.xMin) / double(setup_.xMax - setup_.xMin);
  const double fy = (y - setup_.yMin) / double(setup_.yMax - setup_.yMin);
  return {area.left() + fx * area.width(), area.bottom() - fy * area.height()};
}

void Chart::DrawAxes(QPainter& painter, const QRect& area) const {
  const QFontMetrics labels = fontMetrics();
  QPen grid(QColor(192, 192, 192));
  grid.setStyle(Qt::DotLine);
  // Grid rows start at 0, not yMin, every kYStep up to yMax; yMax 1000 gives rows at 0, 250, 500,
  // 750 and 1000.
  for (int y = 0; y <= setup_.yMax; y += kYStep) {
    const int py = qRound(Map(area, setup_.xMin, y).y());
    painter.setPen(grid);
    painter.drawLine(area.left(), py, area.right(), py);
    painter.setPen(Qt::black);
    painter.drawLine(area.left() - kTickLength, py, area.left(), py);
    const QString text = QString::number(y);
    // Labels are right-aligned against the tick and lowered by half the ascent, so they sit
    // roughly centred on their line.
    painter.drawText(area.left() - kTickLength - 2 - labels.horizontalAdvance(text), py + labels.ascent() / 2, text);
  }
  for (int x = setup_.xMin; x <= setup_.xMax; x += kXStep) {
    const int px = qRound(Map(area, x, setup_.yMin).x());
    painter.setPen(grid);
    painter.drawLine(px, area.top(), px, area.bottom());
    painter.setPen(Qt::black);
    painter.drawLine(px, area.bottom(), px, area.bottom() + kTickLength);
    const QString text = QString::number(x);
    painter.drawText(px - labels.horizontalAdvance(text) / 2, area.bottom() + kTickLength + labels.ascent(), text);
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);  // the back wall is hollow
  painter.drawRect(area);
}

void Chart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));  // the window's own background

  painter.setFont(titleFont_);
  painter.setPen(Qt::black);
  const QRect title(0, kMargin, width(), QFontMetrics(titleFont_).height());
  painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QString::fromUtf8(setup_.title));

  painter.setFont(font());
  const QRect area = PlotArea();
  DrawAxes(painter, area);

  // Map can reach left + width, one pixel past QRect's right(), and the same holds at the bottom;
  // widening the clip by one keeps segments on those edges from being cut.
  painter.setClipRect(area.adjusted(0, 0, 1, 1));
  painter.setRenderHint(QPainter::Antialiasing);
  // Each segment joins a point to the one before it, so a single point draws nothing.
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const QColor& colour = points_[i].colour;
    // A segment takes the colour of its later point; an invalid colour draws in the button face,
    // the same as the background.
    painter.setPen(QPen(colour.isValid() ? colour : palette().color(QPalette::Button), 1));
    painter.drawLine(Map(area, points_[i - 1].x, points_[i - 1].y), Map(area, points_[i].x, points_[i].y));
  }
}

}  // namespace np72::qt
