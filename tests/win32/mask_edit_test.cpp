// The "9999" masked field as the operator and the tool edit it, through window messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/control_ops.h"
#include "win32/main_window.h"
#include "window_text.h"
#include "win32/text.h"

namespace np72::win32 {
namespace {

// One step of editing: a text placed by WM_SETTEXT, typed characters, a key,
// or a double click.
struct Step {
  // Selects which field of the step is used: text for Place and Type, key for Key, and neither for
  // DoubleClick.
  enum { Place, Type, Key, DoubleClick } what;
  std::wstring text;
  WPARAM key = 0;
};

Step Place(const wchar_t* text) { return {Step::Place, text}; }
Step Type(const wchar_t* text) { return {Step::Type, text}; }
// The empty text keeps the braced initialization in member order, so the key lands in the third
// member.
Step Key(WPARAM key) { return {Step::Key, L"", key}; }
Step DoubleClick() { return {Step::DoubleClick, L""}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
  // The four positions the field shows after the steps, with a space in each empty one.
  const char* readBack;
  // Whether the operator changed the field: a settings write then sends what it shows.
  bool edited;
};

class MaskEditTest : public testing::TestWithParam<Case> {
 protected:
  MainWindow window;
  // ops is built from window, and members initialize in declaration order, so window must stay
  // declared before it.
  ControlOps ops{window};
};

TEST_P(MaskEditTest, ReadsBackWithASpaceInEachEmptyPosition) {
  HWND field = window.Of(Control::MaskEdit4);
  for (const Step& step : GetParam().steps) {
    switch (step.what) {
      // Place sets the value the way the tool does; in every case a Place as the last step leaves
      // edited false.
      case Step::Place: SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(step.text.c_str())); break;
      case Step::Type:
        // Each character is sent as its own WM_CHAR, with "\b" as backspace, so typing goes
        // through the field's key handling and not through WM_SETTEXT.
        for (wchar_t c : step.text) SendMessageW(field, WM_CHAR, c, 0);
        break;
      case Step::Key: SendMessageW(field, WM_KEYDOWN, step.key, 0); break;
      // The double click is sent at client point (20, 5) with the left button flag.
      case Step::DoubleClick: SendMessageW(field, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 5)); break;
    }
  }
  // The same read-back is checked twice, through the window's text and through ControlOps, and the
  // edited flag is checked last.
  EXPECT_EQ(TextOf(field), GetParam().readBack);
  EXPECT_EQ(ops.MaskText(Control::MaskEdit4), GetParam().readBack);
  EXPECT_EQ(ops.MaskEdited(Control::MaskEdit4), GetParam().edited);
}

// Each case name doubles as the test's name. Trace of HomeAndArrowsMoveTheCaret from "2000": End
// and two Lefts put the caret before the third position, typing 7 overwrites it to give "2070",
// then Home and 3 give "3070".
INSTANTIATE_TEST_SUITE_P(
    Editing, MaskEditTest,
    testing::Values(Case{"StartsWithItsTableText", {}, "2000", false},
                    Case{"PlacingCutsAfterTheFourth", {Place(L"12345")}, "1234", false},
                    Case{"PlacingAShortTextLeavesTheRestEmpty", {Place(L"7")}, "7   ", false},
                    Case{"PlacingKeepsAMinusSign", {Place(L"-5")}, "-5  ", false},
                    Case{"TypingOverwritesFromTheCaret", {Type(L"15")}, "1500", true},
                    Case{"TypingStopsAtTheFourthPosition", {Place(L""), Type(L"987654")}, "9876", true},
                    Case{"OnlyDigitsAreTaken", {Place(L""), Type(L"4a-,5 ")}, "45  ", true},
                    Case{"BackspaceEmptiesThePositionBeforeTheCaret", {Key(VK_END), Type(L"\b")}, "200 ", true},
                    Case{"DeleteEmptiesThePositionAtTheCaret", {Key(VK_RIGHT), Key(VK_DELETE)}, "2 00", true},
                    Case{"HomeAndArrowsMoveTheCaret", {Key(VK_END), Key(VK_LEFT), Key(VK_LEFT), Type(L"7"), Key(VK_HOME), Type(L"3")}, "3070", true},
                    Case{"ADeletedDigitCanBeTypedAgain", {Key(VK_DELETE), Type(L"9")}, "9000", true},
                    Case{"MovingTheCaretEditsNothing", {Key(VK_END), Key(VK_LEFT), Key(VK_HOME), Type(L"a")}, "2000", false},
                    Case{"ATextPlacedAfterEditingIsTheTools", {Type(L"5"), Place(L"7")}, "7   ", false},
                    Case{"ADoubleClickSelectsTheValueForTheDigitsTyped", {DoubleClick(), Type(L"150")}, "150 ", true}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Clear leaves four spaces, and a text shorter than four digits is padded the same way: "100"
// reads back as "100 ".
TEST(MaskEditClearTest, ClearingEmptiesAllFourPositions) {
  MainWindow window;
  ControlOps ops{window};
  ops.Clear(Control::MaskEdit2);
  EXPECT_EQ(ops.MaskText(Control::MaskEdit2), "    ");
  ops.SetMaskText(Control::MaskEdit2, "100");
  EXPECT_EQ(TextOf(window.Of(Control::MaskEdit2)), "100 ");
}

}  // namespace
}  // namespace np72::win32
