// Every fade, recorded through the recording canvas and replayed with the real GDI (under
// Wine), compared pixel for pixel with our canvas: full-screen at 1024 x 768 over the test
// desktop and at 1023 x 767 over white, at every 25th step and the last one, and as
// thumbnails (plain and tinted) after every frame. One replay per fade and size.
//
// Every case must match exactly. The cases of fades 7 and 21, which draw three-pixel-wide
// ellipse outlines, replay the GDI three times and leave out pixels on which the replays
// disagree, as Wine's ellipses are not always repeatable. Set TUNKEL_FADE_MEASURE=1 to print
// the differing pixels per checkpoint of those cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/script.h"
#include "fades/fade.h"
#include "fades/random.h"
#include "fades/sheet.h"
#include "tests/conformance/conformance.h"
#include "tools/render/test_desktop.h"

namespace {

enum class Start { kDesktop, kWhite, kThumbnail, kTintedThumbnail };

struct Case {
  int fade;
  Start start;
};

std::string Name(const Case& c) {
  static const char* const kinds[] = {"Desktop1024x768", "White1023x767", "Thumbnail",
                                      "TintedThumbnail"};
  char buf[48];
  std::snprintf(buf, sizeof buf, "Fade%02d_%s", c.fade, kinds[static_cast<int>(c.start)]);
  return buf;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << Name(c);
}

std::vector<Case> AllCases() {
  std::vector<Case> out;
  for (const fades::CatalogueRow& row : fades::Catalogue())
    for (Start s : {Start::kDesktop, Start::kWhite, Start::kThumbnail, Start::kTintedThumbnail})
      out.push_back({row.number, s});
  return out;
}

// A recorded run and the script lines after which it is compared.
struct Recording {
  std::string script;
  std::vector<int> checkpoints;
  std::string desktop;  // the starting picture's file, empty for a white start
  std::int64_t pixels = 0;
  canvas::Colour colour = 0;  // the fade colour
  void Mark(int line) { checkpoints.push_back(line); }
};

// The test desktop as a file for the load operation, one per case (cases run in parallel).
std::string DesktopFile(const std::string& name, int W, int H) {
  const std::filesystem::path dir = TUNKEL_FADE_CONFORMANCE_WORK;
  std::filesystem::create_directories(dir);
  const std::string path = (dir / (name + "-desktop.bmp")).string();
  canvas::WriteBmp(path, render::TestDesktop(W, H));
  return path;
}

// Records the run of one case and marks its checkpoints.
Recording Record(const Case& c) {
  Recording r;
  const bool thumbnail = c.start == Start::kThumbnail || c.start == Start::kTintedThumbnail;
  const int W = thumbnail ? fades::kThumbnailSurfaceSize : c.start == Start::kDesktop ? 1024 : 1023;
  const int H = thumbnail ? fades::kThumbnailSurfaceSize : c.start == Start::kDesktop ? 768 : 767;
  canvas::script::RecordingCanvas rec(W, H);
  r.pixels = std::int64_t{W} * H;
  if (c.start == Start::kDesktop) {
    r.desktop = DesktopFile(Name(c), W, H);
    rec.RecordLoad(r.desktop);
  }
  if (thumbnail) {
    const canvas::Colour colour =
        c.start == Start::kTintedThumbnail ? fades::ThumbnailTint(c.fade) : 0x000000;
    fades::PrepareThumbnailSurface(rec);
    fades::ThumbnailClear(rec);
    r.Mark(rec.lines());
    for (int f = 1; f <= fades::kThumbnailFrames; ++f) {
      fades::ThumbnailFrame(c.fade, f, colour, rec);
      r.Mark(rec.lines());
    }
  } else {
    // The driver's pen and brush before step 0; black on the desktop, a tint on white.
    const canvas::Colour colour = c.start == Start::kDesktop ? 0x000000 : 0x282800;
    r.colour = colour;
    rec.SetBrushAndPenColour(colour);
    rec.SetPenWidth(1);
    fades::Random rng(static_cast<std::uint32_t>(c.fade));
    const fades::Run run = fades::SetUp(c.fade, W, H, [&](int n) { return rng.Below(n); });
    for (int k = 0; k < run.N; ++k) {
      fades::Step(run, k, rec);
      if (k % 25 == 0 || k == run.N - 1) r.Mark(rec.lines());
    }
  }
  r.script = rec.text();
  return r;
}

class FadeConformance : public ::testing::TestWithParam<Case> {};

// The cases whose ellipses the GDI's side replays several times.
bool Replayed(const Case& c) {
  return c.fade == 7 || c.fade == 21;
}

TEST_P(FadeConformance, MatchesGdiAtEveryCheckpoint) {
  TUNKEL_REQUIRE_GDI();
  const Recording r = Record(GetParam());
  const std::string name = Name(GetParam());
  if (Replayed(GetParam())) {
    std::vector<conformance::CheckpointDifferences> diff;
    std::string error;
    ASSERT_TRUE(
        conformance::SettledDifferences(r.script, r.checkpoints, 3, diff, &error, "fade-" + name))
        << error;
    if (std::getenv("TUNKEL_FADE_MEASURE")) {
      std::printf("%s:", name.c_str());
      for (const auto& d : diff) std::printf(" %lld", static_cast<long long>(d.differing));
      std::printf("\n");
    }
    ASSERT_FALSE(diff.empty()) << name;
    for (const auto& d : diff) {
      EXPECT_EQ(d.differing, 0) << name << ", checkpoint after line " << d.line;
      // The replays must agree on nearly the whole picture for the comparison to mean much.
      EXPECT_LT(d.unsettled * 20, r.pixels) << name;
    }
    // The shrinking circle leaves no gap: after its last step the whole picture is covered.
    if (GetParam().fade == 7 &&
        (GetParam().start == Start::kDesktop || GetParam().start == Start::kWhite)) {
      canvas::Bitmap ours;
      ASSERT_TRUE(conformance::OurPicture(r.script, -1, ours, &error)) << error;
      std::int64_t uncovered = 0;
      for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) uncovered += ours.Pixel(x, y) != r.colour;
      EXPECT_EQ(uncovered, 0) << name;
    }
    if (!HasFailure() && !r.desktop.empty()) std::filesystem::remove(r.desktop);
    return;
  }
  conformance::Options options;
  options.checkpoints = r.checkpoints;
  options.name = "fade-" + Name(GetParam());
  EXPECT_TRUE(conformance::MatchesGdi(r.script, options));
  // The harness keeps its pictures of a failure; keep the starting picture with them.
  if (!HasFailure() && !r.desktop.empty()) std::filesystem::remove(r.desktop);
}

INSTANTIATE_TEST_SUITE_P(AllFades, FadeConformance, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
