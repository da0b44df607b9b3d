#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/jv_farbe_1.h"

namespace {

using support::MixColours;
using support::Rgb;
using support::SplitColour;

TEST(Colour, SplitsRedLowGreenBlueHigh) {
  EXPECT_EQ(SplitColour(0x33002C), (Rgb{44, 0, 51}));
  EXPECT_EQ(SplitColour(0x002230), (Rgb{48, 34, 0}));
  EXPECT_EQ(SplitColour(platform::kDefaultColour), (Rgb{240, 240, 240}));
}

TEST(Colour, MixesTruncatesAndClamps) {
  struct Row {
    canvas::Colour a, b;
    double f;
    canvas::Colour mixed;
  };
  const Row rows[] = {
      {0x000000, 0x000033, 0.5, 0x000019},   // red 25.5 -> 25
      {0x123456, 0xABCDEF, 1.0, 0x123456},   // f = 1 gives a
      {0x123456, 0xABCDEF, 0.0, 0xABCDEF},   // f = 0 gives b
      {0xFFFFFF, 0x000000, 2.0, 0xFFFFFF},   // 510 -> 255
      {0xFFFFFF, 0x000000, -1.0, 0x000000},  // -255 -> 0
      {0x0000FF, 0xFF0000, 0.25, 0xBF003F},
  };
  for (const Row& r : rows) EXPECT_EQ(MixColours(r.a, r.b, r.f), r.mixed) << r.f;
}

// Mixing black with a tint at f = j x 0.02 is the integer fraction (channel x (50 - j)) div 50
// up to floating-point rounding of f x channel: exact at j = 1, 25 and 50, never above it,
// and at most one below (40 at j = 35, 40, 45 gives 11, 7, 3).
TEST(Colour, DarkeningOfEveryTintFollowsTheIntegerFraction) {
  EXPECT_EQ(MixColours(0, 0x282800, 1 * 0.02), 0x272700u);
  EXPECT_EQ(MixColours(0, 0x282800, 25 * 0.02), 0x141400u);
  EXPECT_EQ(MixColours(0, 0x282800, 50 * 0.02), 0x000000u);
  for (canvas::Colour tint : {0x000033u, 0x002230u, 0x002600u, 0x282800u, 0x330000u, 0x33002Cu}) {
    const Rgb t = SplitColour(tint);
    for (int j = 1; j <= 50; ++j) {
      const Rgb m = SplitColour(MixColours(0, tint, j * 0.02));
      const int channels[3][2] = {{m.r, t.r}, {m.g, t.g}, {m.b, t.b}};
      for (const auto& [mixed, full] : channels) {
        const int exact = full * (50 - j) / 50;
        ASSERT_LE(mixed, exact) << std::hex << tint << std::dec << " j=" << j;
        ASSERT_GE(mixed, exact - 1) << std::hex << tint << std::dec << " j=" << j;
      }
    }
  }
}

}  // namespace
