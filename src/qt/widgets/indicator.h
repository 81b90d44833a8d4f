// The 10 x 10 connection square: a black outline filled with the brush colour.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace np72::qt {

class Indicator final : public QWidget {
  Q_OBJECT

 public:
  explicit Indicator(QWidget* parent);

  QColor brush() const { return brush_; }
  // The colour in words, for assistive technology; empty before the first paint.
  QString state() const { return state_; }
  // Nothing is drawn until the first paint with a brush; an invalid brush is
  // the palette's button face.
  void paintWith(const QColor& brush, const QString& state);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor brush_;
  QString state_;
  bool painted_ = false;
};

}  // namespace np72::qt
