// Every fade, recorded through the recording canvas and replayed with the real GDI (under
// Wine), compared pixel for pixel with our canvas: full-screen at 1024 x 768 over the test
// desktop and at 1023 x 767 over white, at every 25th step and the last one, and as
// thumbnails (plain and tinted) after every frame. One replay per fade and size.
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
#include "tests/fades_conformance/gdi_compare.h"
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
  for (int fade = 1; fade <= fades::kFadeCount; ++fade)
    for (Start s : {Start::kDesktop, Start::kWhite, Start::kThumbnail, Start::kTintedThumbnail})
      out.push_back({fade, s});
  return out;
}

// Records the run of one case and marks its checkpoints.
conformance::Recording Record(const Case& c, const std::filesystem::path& dir) {
  conformance::Recording r;
  const bool thumbnail = c.start == Start::kThumbnail || c.start == Start::kTintedThumbnail;
  const int W = thumbnail ? fades::kThumbnailSurfaceSize : c.start == Start::kDesktop ? 1024 : 1023;
  const int H = thumbnail ? fades::kThumbnailSurfaceSize : c.start == Start::kDesktop ? 768 : 767;
  canvas::script::RecordingCanvas rec(W, H);
  if (c.start == Start::kDesktop) {
    const std::string file = "desktop.bmp";
    canvas::WriteBmp((dir / file).string(), render::TestDesktop(W, H));
    rec.RecordLoad(file);
  }
  if (thumbnail) {
    const canvas::Colour colour =
        c.start == Start::kTintedThumbnail ? fades::ThumbnailTint(c.fade) : 0x000000;
    fades::PrepareThumbnailSurface(rec);
    fades::ThumbnailClear(rec);
    r.Mark(rec.lines(), "frame 0");
    for (int f = 1; f <= fades::kThumbnailFrames; ++f) {
      fades::ThumbnailFrame(c.fade, f, colour, rec);
      r.Mark(rec.lines(), "frame " + std::to_string(f));
    }
  } else {
    // The driver's pen and brush before step 0; black on the desktop, a tint on white.
    const canvas::Colour colour = c.start == Start::kDesktop ? 0x000000 : 0x282800;
    rec.SetBrushColour(colour);
    rec.SetPenColour(rec.brush().colour);
    rec.SetPenWidth(1);
    fades::Random rng(static_cast<std::uint32_t>(c.fade));
    const fades::Run run = fades::SetUp(c.fade, W, H, [&](int n) { return rng.Below(n); });
    for (int k = 0; k < run.N; ++k) {
      fades::Step(run, k, rec);
      if (k % 25 == 0 || k == run.N - 1) r.Mark(rec.lines(), "step " + std::to_string(k));
    }
  }
  r.script = rec.text();
  return r;
}

class FadeConformance : public ::testing::TestWithParam<Case> {};

TEST_P(FadeConformance, MatchesGdiAtEveryCheckpoint) {
  const std::string replay = conformance::GdiReplayPath();
  if (replay.empty()) GTEST_SKIP() << "TUNKEL_GDI_REPLAY is not set: no GDI reference";
  const std::filesystem::path dir = conformance::ScratchDir(Name(GetParam()));
  const conformance::Recording r = Record(GetParam(), dir);
  ASSERT_FALSE(r.checkpoints.empty());
  const conformance::Outcome out = conformance::CompareWithGdi(replay, dir, r);
  ASSERT_TRUE(out.error.empty()) << out.error;
  EXPECT_EQ(out.compared, r.checkpoints.size());
  EXPECT_TRUE(out.mismatches.empty()) << out.Report();
  if (out.mismatches.empty()) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(AllFades, FadeConformance, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
