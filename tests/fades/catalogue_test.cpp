// The catalogue (rows, labels, grid order), the numbers outside it, and the number rules every
// fade relies on (rounding, exact thumbnail terms).
#include <gtest/gtest.h>

#include "fades/fade.h"
#include "fades/fade_math.h"
#include "tests/fades/fade_test_support.h"

namespace fades {
namespace {

// The tests over every fade iterate these rows.
TEST(Catalogue, OneRowPerFadeInNumberOrder) {
  const std::span<const CatalogueRow> rows = Catalogue();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kFadeCount));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].number, static_cast<int>(i) + 1);
}

TEST(Catalogue, LabelsWithRauteAsDefault) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "Rahmen"},   {2, "Vorhang"},       {3, "Vierecke"},
      {4, "Wasser"},   {5, "Wischer"},       {6, "Raute"},
      {7, "Kreis"},    {8, "Balken"},        {9, "Balken"},
      {10, "Wischer"}, {11, "Dreiecke"},     {12, "Ypsilon"},
      {14, "Schräge"}, {15, "Zähne"},        {19, "Raute"},
      {20, "Raute"},   {21, "oh, ein Auge"}, {23, "4-Zimmer-Wohnung"},
      {0, "Raute"},    {99, "Raute"}};
  for (const auto& [fade, label] : cases) EXPECT_EQ(Label(fade), label) << "fade " << fade;
}

TEST(Catalogue, GridCellsByPositionOnly) {
  const int grid[4][6] = {
      {2, 15, 11, 12, 22, 18}, {9, 8, 17, 16, 13, 3}, {19, 20, 6, 1, 7, 21}, {10, 5, 4, 14, 23, 0}};
  std::vector<int> seen;
  for (int cell = 1; cell <= 24; ++cell) {
    const int row = (cell - 1) / 6, column = (cell - 1) % 6;
    EXPECT_EQ(GridFade(cell), grid[row][column]) << "cell " << cell;
    if (cell <= 23) seen.push_back(GridFade(cell));
  }
  EXPECT_EQ(GridFade(0), 0);
  // Every fade of the catalogue exactly once.
  std::sort(seen.begin(), seen.end());
  std::vector<int> numbers;
  for (const CatalogueRow& row : Catalogue()) numbers.push_back(row.number);
  EXPECT_EQ(seen, numbers);
}

// Numbers outside the catalogue: one step that draws nothing, the test pattern 2001 (its
// drawing belongs to the screensaver window).
TEST(Catalogue, NumbersOutsideItDrawNothing) {
  for (const auto& [fade, N] : {std::pair{0, 1}, {24, 1}, {99, 2001}}) {
    const fades::Run run = fades::SetUp(fade, 1024, 768, [](int) {
      ADD_FAILURE() << "unexpected random number";
      return 0;
    });
    EXPECT_EQ(run.N, N) << "fade " << fade;
  }
  EXPECT_TRUE(testing::StepShapes(0, 1024, 768, 0).empty());
  EXPECT_TRUE(testing::StepShapes(99, 1024, 768, 0).empty());
  EXPECT_TRUE(testing::FrameShapes(0, 1).empty());
  EXPECT_TRUE(testing::FrameShapes(24, 1).empty());
}

TEST(NumberRules, RoundTiesToEvenAndTruncateTowardZero) {
  const std::pair<Real, int> rounds[] = {{2.5L, 2},    {3.5L, 4}, {-2.5L, -2}, {2.4999L, 2},
                                         {2.5001L, 3}, {0.5L, 0}, {1.5L, 2},   {-1.5L, -2}};
  for (const auto& [v, r] : rounds) EXPECT_EQ(Round(v), r) << static_cast<double>(v);
  EXPECT_EQ(Truncate(-2.9L), -2);
  EXPECT_EQ(Truncate(2.9L), 2);
  EXPECT_EQ(-5 / 2, -2);  // div of negative sizes, as the bar offsets use it
}

TEST(NumberRules, IntegerSquareRoot) {
  EXPECT_EQ(IntegerSqrt(409600), 640);
  EXPECT_EQ(IntegerSqrt(407810), 638);
  for (std::int64_t r = 0; r < 3000; ++r) {
    EXPECT_EQ(IntegerSqrt(r * r), r);
    if (r > 0) {
      EXPECT_EQ(IntegerSqrt(r * r - 1), r - 1);
    }
  }
}

// The thumbnail terms f / 24 x C, evaluated in extended precision as written, are exact.
TEST(NumberRules, ThumbnailTermsAreExact) {
  for (int f = 0; f <= 24; ++f) {
    const Real p = static_cast<Real>(f) / 24;
    EXPECT_EQ(Round(p * 264), 11 * f);
    EXPECT_EQ(Round(p * 240), 10 * f);
    EXPECT_EQ(Truncate(p * 96), 4 * f);
    EXPECT_EQ(Truncate(p * 72), 3 * f);
    EXPECT_EQ(Truncate(p * 48), 2 * f);
    EXPECT_EQ(Truncate(p * 36), 3 * f / 2);
    EXPECT_EQ(Truncate(p * 96 / 2), 2 * f);
    EXPECT_EQ(Truncate(p * 72 / 2), 3 * f / 2);
  }
}

}  // namespace
}  // namespace fades
