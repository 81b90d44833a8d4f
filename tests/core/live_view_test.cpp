// Voltage, pressure, status flags and the chart of a current-data reading.
#include <gtest/gtest.h>

#include <array>

#include "form_fixture.h"

namespace np72::testing {
namespace {

// Text hands back the fake window's stored text for a control by reference, so checks read what
// the form last set.
class LiveViewTest : public FormTest {
 protected:
  std::string& Text(Control control) { return fakes.window.texts[control]; }
};

// The reading comes in tenths of a millivolt and is divided by ten, cut toward zero: 12345 shows
// 1234, -15 shows -1, and -9 shows "0" with no minus; the int16 extremes show that nothing
// overflows.
TEST_F(LiveViewTest, VoltageIsShownInWholeMillivolts) {
  const std::pair<std::int16_t, const char*> cases[] = {{12345, "1234 мв"}, {-15, "-1 мв"},     {15, "1 мв"},
                                                        {-9, "0 мв"},       {32767, "3276 мв"}, {-32768, "-3276 мв"}};
  for (const auto& [tenths, text] : cases) {
    form.ShowCurrentData(tenths, 0, 0);
    EXPECT_EQ(Text(Control::Edit13), text) << tenths;
  }
}

// At -O3 GCC 12 inlines the separator's string assignment and then warns
// falsely that its copy may overlap (GCC bug 105329). Silenced for this test
// only; every other warning stays an error.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Hundredths are shown with two decimals and the separator read from the locale at each call,
// since it is changed between two shows of the same value; the sign stays when the whole part is
// zero, so -5 is "-0,05", and -32768 is "-327,68".
TEST_F(LiveViewTest, PressureWithTheUsersDecimalSeparator) {
  const std::tuple<std::int16_t, const char*, const char*> cases[] = {
      {12345, "123,45", "123.45"}, {5, "0,05", "0.05"},         {-5, "-0,05", "-0.05"},
      {0, "0,00", "0.00"},         {32767, "327,67", "327.67"}, {-32768, "-327,68", "-327.68"},
      {-100, "-1,00", "-1.00"},
  };
  for (const auto& [hundredths, comma, point] : cases) {
    fakes.locale.separator = ",";
    form.ShowCurrentData(0, hundredths, 0);
    EXPECT_EQ(Text(Control::Edit2), comma);
    fakes.locale.separator = ".";
    form.ShowCurrentData(0, hundredths, 0);
    EXPECT_EQ(Text(Control::Edit2), point);
  }
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

// What the five panels say for flag bytes the sensor sends; bits 4 to 6 mean
// nothing and show nothing.
TEST_F(LiveViewTest, StatusFlags) {
  // Panels in the order of their bits: bit 0, bits 1 to 3 for the three thresholds, then bit 7;
  // 0x81 lights the first and last, 0x0A lights thresholds 1 and 3.
  const Control panels[] = {Control::FlagNastroiki, Control::FlagPorog1, Control::FlagPorog2, Control::FlagPorog3,
                            Control::Panel4};
  // A flag byte with the text and colour each of the five panels must end with, in the order of
  // panels.
  struct Case {
    std::uint8_t flags;
    std::array<const char*, 5> texts;
    std::array<Colour, 5> colours;
  };
  constexpr Colour kOff = Colour::ButtonFace;
  constexpr Colour kOn = Colour::Red;
  const Case cases[] = {
      {0x00,
       {"Настройки в норме", "Нет превышения порога 1", "Нет превышения порога 2", "Нет превышения порога 3",
        "Проверка ПО выполнена"},
       {kOff, kOff, kOff, kOff, kOff}},
      {0x70,
       {"Настройки в норме", "Нет превышения порога 1", "Нет превышения порога 2", "Нет превышения порога 3",
        "Проверка ПО выполнена"},
       {kOff, kOff, kOff, kOff, kOff}},
      {0x81,
       {"Ошибка настройки", "Нет превышения порога 1", "Нет превышения порога 2", "Нет превышения порога 3", "Сбой ПО"},
       {kOn, kOff, kOff, kOff, kOn}},
      {0x0A,
       {"Настройки в норме", "Превышение порога 1", "Нет превышения порога 2", "Превышение порога 3",
        "Проверка ПО выполнена"},
       {kOff, kOn, kOff, kOn, kOff}},
      {0xFF,
       {"Ошибка настройки", "Превышение порога 1", "Превышение порога 2", "Превышение порога 3", "Сбой ПО"},
       {kOn, kOn, kOn, kOn, kOn}},
  };
  // RezervToBit is fed the flag byte directly, without a frame; a failure names the byte and the
  // control.
  for (const Case& c : cases) {
    form.RezervToBit(c.flags);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(Text(panels[i]), c.texts[i]) << int{c.flags} << " " << ControlName(panels[i]);
      EXPECT_EQ(fakes.window.colours[panels[i]], c.colours[i]) << int{c.flags} << " " << ControlName(panels[i]);
    }
  }
}

// Two calls per panel, colour then text, make ten calls for five panels, so call 9 is the last
// panel's text.
TEST_F(LiveViewTest, EachPanelGetsItsColourBeforeItsText) {
  form.RezervToBit(0x01);
  EXPECT_EQ(fakes.window.calls[0], "SetColour FlagNastroiki Red");
  EXPECT_EQ(fakes.window.calls[1], "SetText FlagNastroiki Ошибка настройки");
  EXPECT_EQ(fakes.window.calls[9], "SetText Panel4 Проверка ПО выполнена");
}

// One reading fills the chart to 200 points at x 1 to 200: unfilled slots plot 0 and the newest
// sits at x 200, where 123 tenths plot as 12. After 200 more readings, reading r given as r times
// ten, point x holds reading x+1, and the newest, 201, is in history slot 1.
TEST_F(LiveViewTest, TheChartShowsTheLast200ReadingsNewestAtTheRight) {
  form.ShowCurrentData(123, 0, 0);
  ASSERT_EQ(fakes.window.series.size(), 200u);
  EXPECT_EQ(fakes.window.series.front(), (ChartPoint{1, 0, Colour::Red}));
  EXPECT_EQ(fakes.window.series[198].y, 0);
  EXPECT_EQ(fakes.window.series.back(), (ChartPoint{200, 12, Colour::Red}));

  for (int reading = 2; reading <= 201; ++reading) form.ShowCurrentData(static_cast<std::int16_t>(reading * 10), 0, 0);
  ASSERT_EQ(fakes.window.series.size(), 200u);
  for (int x = 1; x <= 200; ++x) {
    ASSERT_EQ(fakes.window.series[x - 1].x, x);
    ASSERT_EQ(fakes.window.series[x - 1].y, x + 1) << x;  // readings 2 to 201
  }
  EXPECT_EQ(form.Session().History.readings[1], 201);
}

// 30000 and -500 tenths plot as 3000 and -50, unclamped, whatever range the chart's axes show.
TEST_F(LiveViewTest, ReadingsOutsideTheAxesAreKept) {
  form.ShowCurrentData(30000, 0, 0);
  form.ShowCurrentData(-500, 0, 0);
  EXPECT_EQ(fakes.window.series[198].y, 3000);
  EXPECT_EQ(fakes.window.series[199].y, -50);
}

// A new connection's chart starts empty: after the sensor went and came back,
// no reading of the last connection comes back, however many slots it had
// filled and wherever its write position stood.
TEST_F(LiveViewTest, ANewConnectionsChartStartsEmpty) {
  // The counts cover a partly filled, an exactly full and a wrapped history; after each, removal
  // must empty the series and the next reading, -990 tenths, must stand alone among zeros as -99.
  for (const int earlier : {1, 2, 7, 199, 200, 263}) {
    form.FormCreate();
    PlugIn();
    for (int reading = 1; reading <= earlier; ++reading) {
      form.ShowCurrentData(static_cast<std::int16_t>(reading * 10), 0, 0);
    }
    Remove();
    EXPECT_TRUE(fakes.window.series.empty()) << earlier;
    PlugIn();
    form.ShowCurrentData(-990, 0, 0);
    ASSERT_EQ(fakes.window.series.size(), 200u) << earlier;
    for (int x = 1; x < 200; ++x) ASSERT_EQ(fakes.window.series[x - 1].y, 0) << earlier << " readings before, x " << x;
    EXPECT_EQ(fakes.window.series.back().y, -99) << earlier;
    Remove();
  }
}

// The chart and Edit13 both cut a negative reading toward zero: -1.5 mV is -1.
TEST_F(LiveViewTest, NegativeReadingsAreCutTowardZeroOnTheChartLikeTheirText) {
  // Each case gives the raw tenths, the plotted value and the text; -19 plotting as -1 shows
  // cutting rather than rounding.
  const std::tuple<std::int16_t, int, const char*> cases[] = {
      {-15, -1, "-1 мв"}, {-19, -1, "-1 мв"}, {-9, 0, "0 мв"}, {-10, -1, "-1 мв"}, {-32768, -3276, "-3276 мв"}};
  for (const auto& [tenths, plotted, text] : cases) {
    form.ShowCurrentData(tenths, 0, 0);
    EXPECT_EQ(fakes.window.series.back().y, plotted) << tenths;
    EXPECT_EQ(Text(Control::Edit13), text) << tenths;
  }
}

}  // namespace
}  // namespace np72::testing
