// A window that does nothing, so that only the tool's own work is measured.
#pragma once

#include "platform/window_ops.h"

namespace np72::bench {

// Each setter either does nothing or folds a number from its arguments into sink_, so calls leave
// a trace without drawing, while the getters answer fixed values, apart from ImageBrush.
class NullWindow final : public WindowOps {
 public:
  void SetText(Control, std::string_view text) override { sink_ += text.size(); }
  void SetMaskText(Control, std::string_view text) override { sink_ += text.size(); }
  std::string MaskText(Control) const override { return "    "; }
  bool MaskEdited(Control) const override { return false; }
  void Clear(Control) override {}
  void SetColour(Control, Colour colour) override { sink_ += static_cast<int>(colour); }
  void SetVisible(Control, bool) override {}
  // The brush is kept so that ImageBrush returns whatever was painted last, ButtonFace before any
  // paint.
  void PaintImage(Control, Colour brush) override { brush_ = brush; }
  Colour ImageBrush(Control) const override { return brush_; }
  void AppendLine(Control, std::string_view line) override { sink_ += line.size(); }
  void ClearLines(Control) override {}
  void ClearSeries(Control) override {}
  // The int sum x + y is converted to unsigned, so a negative sum adds a very large value; sink_
  // simply wraps.
  void AddPoint(Control, int x, int y, Colour) override { sink_ += static_cast<unsigned>(x + y); }
  WindowHandle Handle() override { return 0; }

  // Keeps the calls from being optimised away.
  unsigned long long Sink() const { return sink_; }

 private:
  unsigned long long sink_ = 0;
  Colour brush_ = Colour::ButtonFace;
};

}  // namespace np72::bench
