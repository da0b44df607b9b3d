// tunkel-render --fade / --thumbnail / --sheet as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "canvas/canvas.h"
#include "fades/fade.h"
#include "fades/random.h"
#include "fades/sheet.h"
#include "tools/render/test_desktop.h"

namespace {

namespace fs = std::filesystem;

// Runs the built command-line tool in a shell and compares what it leaves behind, its exit status,
// standard output and BMP files, with pictures drawn in-process through the fades and canvas code.
// A test first empties a work folder of its own, then runs the tool inside it, so relative output
// names land there and a file count covers that one run. The expected picture starts from the same
// test desktop or a plain bitmap, and the comparison is pixel for pixel. Status -1 means that no
// exit code was obtained.
struct Result {
  int status = -1;
  std::string out;
};

// Runs tunkel-render with the arguments in a fresh folder; stderr is dropped.
Result Render(const std::string& args, const fs::path& dir) {
  // The folder and program path are quoted for the shell, while args stays bare so that the shell
  // splits it into separate options.
  const std::string cmd =
      "cd '" + dir.string() + "' && '" TUNKEL_RENDER "' " + args + " 2>/dev/null";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  // The pipe is read to its end before pclose, since a child with much output would otherwise
  // block on a full pipe or lose its reader.
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // pclose gives a wait status, not the exit code, so an exit with 2 reads as 2 only after
  // WEXITSTATUS. A shell ended by a signal keeps -1.
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Deletes whatever an earlier run or loop pass left under this name. Tests that may run at the
// same time need different names, or one would wipe the other's files.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(TUNKEL_RENDER_WORK) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(RenderFades, BadArgumentsExitWithTwoAndWriteNothing) {
  const char* cases[] = {
      "--fade 0 --size 64x48 --at 0 --out p",
      "--fade 24 --size 64x48 --at 0 --out p",
      "--fade x --size 64x48 --at 0 --out p",
      "--fade 3 --size 64x48 --at 0",
      "--fade 3 --size 64x48 --out p",
      "--fade 3 --size 64x48 --at 0 --every 5 --out p",
      "--fade 3 --size 64x48 --at 33 --out p",  // N = 33: the last step is 32
      "--fade 3 --size 64x48 --at 0,1000000000 --out p",
      "--fade 23 --size 7x5 --at 1 --out p",      // N = 1 on screens of at most 58 x 58
      "--fade 23 --size 58x58 --at 0,1 --out p",  // nothing written for the good step either
      "--fade 18 --size 1000x3 --at 1 --out p",   // N = 1 below 4 pixels high
      "--fade 3 --size 64x --at 0 --out p",
      "--fade 3 --size 0x48 --at 0 --out p",
      "--fade 3 --at 0 --out p",
      "--fade 3 --size 64x48 --at 0,,2 --out p",
      "--fade 3 --size 64x48 --every 0 --out p",
      "--fade 3 --size 64x48 --at 0 --out p --format gif",
      "--fade 3 --size 64x48 --at 0 --out p --colour red",
      "--fade 3 --size 64x48 --background missing.bmp --at 0 --out p",
      "--fade 3 --thumbnail --seed 4 --out p",
      "--sheet",
      "--sheet --out s.bmp --fade 3",
  };
  for (const char* args : cases) {
    const fs::path dir = FreshDir("bad");
    EXPECT_EQ(Render(args, dir).status, 2) << args;
    EXPECT_TRUE(fs::is_empty(dir)) << args;
  }
}

// The picture after step K is the fade drawn over the test desktop with the driver's pen and
// brush; with --tint the colour comes first from the seeded generator, then the bar shuffle.
TEST(RenderFades, FullScreenStepsColourAndDelays) {
  const fs::path dir = FreshDir("full");
  const Result r = Render("--fade 8 --size 500x300 --tint --seed 77 --at 0,40,91 --out p", dir);
  ASSERT_EQ(r.status, 0);

  fades::Random rng(77);
  const canvas::Colour colour = fades::ThumbnailTint(rng.Below(6));
  // The lambda captures the generator by reference, so the set-up goes on from the number after
  // the tint pick. A copy made before that pick would shuffle the bars differently.
  const fades::Run run = fades::SetUp(8, 500, 300, [&](int n) { return rng.Below(n); });
  ASSERT_EQ(run.N, 201);
  std::string delays;
  // std::get throws if the run's state is not a BarCut, so this works only for a fade whose set-up
  // makes one.
  for (int d : std::get<fades::BarCut>(run.state).delays)
    delays += (delays.empty() ? "" : ",") + std::to_string(d);
  char colour_text[16];
  std::snprintf(colour_text, sizeof colour_text, "0x%06X", colour);
  EXPECT_EQ(r.out, "N=201\ncolour=" + std::string(colour_text) + "\ndelays=" + delays + "\n");

  canvas::Bitmap expected = render::TestDesktop(500, 300);
  canvas::BitmapCanvas c(expected);
  c.SetBrushAndPenColour(colour);
  // Steps build on each other in one bitmap, so all from 0 to 91 must be drawn in order though
  // only three are compared.
  for (int k = 0; k <= 91; ++k) {
    fades::Step(run, k, c);
    if (k == 0 || k == 40 || k == 91) {
      canvas::Bitmap written;
      ASSERT_TRUE(canvas::ReadBmp((dir / ("p-" + std::to_string(k) + ".bmp")).string(), written));
      EXPECT_EQ(written, expected) << "step " << k;
    }
  }
  // Exactly the three requested pictures may exist, with no extra one for the last step, 200.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST(RenderFades, EveryMAlsoWritesTheLastStepAndTakesABackground) {
  const fs::path dir = FreshDir("every");
  canvas::Bitmap background(40, 30, 0x00FF00);
  ASSERT_TRUE(canvas::WriteBmp((dir / "bg.bmp").string(), background));
  const Result r = Render("--fade 2 --background bg.bmp --every 8 --out q", dir);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "N=21\ncolour=0x000000\n");
  // With N = 21 the last step is 20. Multiples of 8 give 0, 8 and 16, and 20 is added because it
  // ends the fade.
  for (int k : {0, 8, 16, 20}) EXPECT_TRUE(fs::exists(dir / ("q-" + std::to_string(k) + ".bmp")));
  canvas::Bitmap last;
  ASSERT_TRUE(canvas::ReadBmp((dir / "q-20.bmp").string(), last));
  EXPECT_EQ(last, canvas::Bitmap(40, 30, 0x000000));  // the curtain has closed
  canvas::Bitmap first;
  ASSERT_TRUE(canvas::ReadBmp((dir / "q-0.bmp").string(), first));
  EXPECT_EQ(first.Pixel(0, 10), 0x000000u);
  EXPECT_EQ(first.Pixel(1, 10), 0x00FF00u);
}

// Screens so small that the step-count formula gives no step (fade 23) or divides by zero
// (fade 18) still make one step, drawn and written like any other.
TEST(RenderFades, TinyScreensHaveOneStep) {
  struct Case {
    int fade, W, H;
  };
  for (const Case& t :
       {Case{23, 7, 5}, Case{23, 58, 58}, Case{23, 1, 1}, Case{18, 1000, 3}, Case{18, 2, 2}}) {
    const std::string size = std::to_string(t.W) + "x" + std::to_string(t.H);
    const std::string what = "fade " + std::to_string(t.fade) + " at " + size;
    const fs::path dir = FreshDir("tiny");
    const Result r =
        Render("--fade " + std::to_string(t.fade) + " --size " + size + " --every 1 --out p", dir);
    ASSERT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.out, "N=1\ncolour=0x000000\n") << what;
    canvas::Bitmap written;
    ASSERT_TRUE(canvas::ReadBmp((dir / "p-0.bmp").string(), written)) << what;
    canvas::Bitmap expected = render::TestDesktop(t.W, t.H);
    canvas::BitmapCanvas c(expected);
    c.SetBrushAndPenColour(0x000000);
    // The tool gets no seed here, so a match with this constant source needs a picture that does
    // not depend on the random numbers.
    fades::Step(fades::SetUp(t.fade, t.W, t.H, [](int) { return 0; }), 0, c);
    EXPECT_EQ(written, expected) << what;
    // Step 0 is both a multiple of 1 and the last step, yet it gives a single file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << what;
  }
}

TEST(RenderFades, ThumbnailFramesAndSheet) {
  const fs::path dir = FreshDir("thumb");
  ASSERT_EQ(Render("--fade 4 --thumbnail --tint --out t", dir).status, 0);
  canvas::Bitmap frame;
  ASSERT_TRUE(canvas::ReadBmp((dir / "t-0.bmp").string(), frame));
  EXPECT_EQ(frame, canvas::Bitmap(96, 72, fades::kThumbnailBackground));
  ASSERT_TRUE(canvas::ReadBmp((dir / "t-24.bmp").string(), frame));
  // No seed is given: the thumbnail's tint goes with fade number 4, whereas the full-screen run
  // above takes it from the generator.
  EXPECT_EQ(frame, canvas::Bitmap(96, 72, fades::ThumbnailTint(4)));
  ASSERT_TRUE(canvas::ReadBmp((dir / "t-1.bmp").string(), frame));
  // Spread over 24 frames, 72 rows make 3 a frame, so after frame 1 the colour starts at row 72 -
  // 3 = 69 and row 68 is still background.
  EXPECT_EQ(frame.Pixel(50, 68), fades::kThumbnailBackground);
  EXPECT_EQ(frame.Pixel(50, 69), fades::ThumbnailTint(4));

  ASSERT_EQ(Render("--sheet --out s.bmp", dir).status, 0);
  canvas::Bitmap sheet;
  ASSERT_TRUE(canvas::ReadBmp((dir / "s.bmp").string(), sheet));
  ASSERT_EQ(sheet.Width(), fades::kSheetWidth);
  ASSERT_EQ(sheet.Height(), fades::kSheetHeight);
  // Fade 4 at frame 1, untinted: the water row at the bottom of its cell's thumbnail.
  const canvas::Point cell = fades::SheetCell(1, 4);
  EXPECT_EQ(sheet.Pixel(cell.x, cell.y), 0xFFFFFFu);
  // The thumbnail sits 8 pixels inside its cell both ways, so this is the pixel (50, 69) checked
  // in t-1.bmp, here in black as the sheet is untinted.
  EXPECT_EQ(sheet.Pixel(cell.x + 8 + 50, cell.y + 8 + 69), 0x000000u);
  EXPECT_EQ(sheet.Pixel(cell.x + 8 + 50, cell.y + 8 + 68), fades::kThumbnailBackground);
  // One pixel further left is already sheet background, which pins the cell's left edge to cell.x.
  EXPECT_EQ(sheet.Pixel(cell.x - 1, cell.y), fades::kSheetBackground);
}

}  // namespace
