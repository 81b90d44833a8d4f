/*
 * Checks PlaceInWorkArea, which takes a window frame and a work area, both as left, top, width and
 * height, and returns the frame of the same size shifted only as far as needed to lie inside. A
 * frame too wide or too tall for the area is put at the area's corner.
 */
#include "window/placement.h"

#include <gtest/gtest.h>

namespace np72 {
namespace {

struct PlacementCase {
  const char* what;
  ScreenRect frame;
  ScreenRect work;
  ScreenRect expected;
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

// A failure prints the case's label; 646 plus 1389 passes 1920, so the frame's left moves to 1920
// minus 1389, which is 531.
TEST_P(PlacementTest, MovesTheLeastNeeded) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceInWorkArea(c.frame, c.work), c.expected) << c.what;
}

// Tests are named by index, since the labels hold spaces and percent signs that test names cannot
// contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    testing::Values(
        PlacementCase{"fits where it is", {646, 177, 926, 615}, {0, 0, 1920, 1040}, {646, 177, 926, 615}},
        // 150 % on a 1920 x 1080 laptop with a 40 px task bar below.
        PlacementCase{"150 % laptop", {646, 177, 1389, 923}, {0, 0, 1920, 1040}, {531, 117, 1389, 923}},
        PlacementCase{"1366 x 768", {646, 177, 926, 615}, {0, 0, 1366, 738}, {440, 123, 926, 615}},
        PlacementCase{"task bar on top", {646, 10, 926, 615}, {0, 40, 1920, 1040}, {646, 40, 926, 615}},
        PlacementCase{"second monitor to the left", {-300, 177, 926, 615}, {-1920, 0, 1920, 1080},
                      {-926, 177, 926, 615}},
        PlacementCase{"larger than the work area keeps its corner in", {646, 177, 1852, 1230}, {0, 0, 1366, 738},
                      {0, 0, 1852, 1230}},
        PlacementCase{"exactly the work area", {10, 10, 800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}}),
    [](const testing::TestParamInfo<PlacementCase>& param) { return std::to_string(param.index); });

}  // namespace
}  // namespace np72
