/*
 * Checks the drawing script format in both directions. Text goes through Parse into a Script of
 * commands, InitialPicture makes the bitmap the script starts from, and Play draws the commands on
 * a canvas. RecordingCanvas goes the other way: it writes the calls it forwards as text, which
 * must parse again and replay to the same pixels. Where TUNKEL_RENDER is defined, drawing and
 * refusals are also checked through that program's exit status, stderr and output file. The tests
 * that use files share the TUNKEL_TEST_WORK folder under fixed names.
 */
#include "canvas/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "canvas/canvas.h"

namespace {

using canvas::script::Parse;
using canvas::script::Script;

TEST(ScriptParse, ReadsEveryOperationAndNumberForm) {
  const std::string text =
      "# a comment\n"
      "size 96 72\n"
      "\n"
      "pen_colour 0x0000FF\n"
      "pen_width 3\n"
      "brush_colour 0XC0FFEE\n"
      "brush_clear\n"
      "fill_rect -5 -0x10 2147483647 -2147483648\n"
      "frame_rect 1 2 3 4\r\n"
      "rectangle 1 2 3 4\n"
      "ellipse 1 2 3 4\n"
      "pen_width 0\n"
      "polyline 1 2 3 4 5 6\n"
      "polygon 7 8\n"
      "set_pixel 1 2 0xFFFFFF\n"
      "copy_rect 95 0 47 72 0 0 48 72\n";
  Script s;
  std::string error;
  ASSERT_TRUE(Parse(text, s, &error)) << error;
  EXPECT_EQ(s.width, 96);
  EXPECT_EQ(s.height, 72);
  ASSERT_EQ(s.commands.size(), 13u);
  EXPECT_EQ(s.commands[0].line, 4);
  EXPECT_EQ(s.commands[0].args, std::vector<std::int32_t>{0xFF});
  EXPECT_EQ(s.commands[2].args[0], 0xC0FFEE);
  // A minus sign may precede a hexadecimal number, so -0x10 is -16, and both ends of the 32-bit
  // range are accepted.
  EXPECT_EQ(s.commands[4].args, (std::vector<std::int32_t>{-5, -16, INT32_MAX, INT32_MIN}));
  // This line ends in \r\n in the text; the carriage return must not become part of its last
  // number, or Parse would have failed above.
  EXPECT_EQ(s.commands[5].op, canvas::script::Op::kFrameRect);
  EXPECT_EQ(s.commands[1].args, std::vector<std::int32_t>{3});
  EXPECT_EQ(s.commands[8].args, std::vector<std::int32_t>{0});
  EXPECT_EQ(s.commands[9].Points().size(), 3u);
  EXPECT_EQ(s.commands[10].Points(), (std::vector<canvas::Point>{{7, 8}}));
  // copy_rect gives the destination first, so the source rectangle starts at argument 4.
  EXPECT_EQ(s.commands[12].RectArg(4), (canvas::Rect{0, 0, 48, 72}));
}

TEST(ScriptParse, ErrorsNameTheLineAndTheFault) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 0: empty script"},
      {"fill_rect 0 0 1 1\n", "line 1: the first line must be 'size W H'"},
      {"size 10\n", "line 1: size needs 2 numbers"},
      {"size 0 10\n", "line 1: size must be"},
      {"size 10 10\nsize 5 5\n", "line 2: size may only be given once"},
      {"size 10 10\n\n# c\ndraw 1 2\n", "line 4: unknown operation 'draw'"},
      {"size 10 10\nfill_rect 1 2 3\n", "line 2: fill_rect needs 4 numbers, got 3"},
      {"size 10 10\nset_pixel 1 2 3 4\n", "line 2: set_pixel needs 3 numbers, got 4"},
      {"size 10 10\nbrush_clear 1\n", "line 2: brush_clear needs 0 numbers, got 1"},
      {"size 10 10\nframe_rect 1 2 x 4\n", "line 2: 'x' is not a number"},
      {"size 10 10\nframe_rect 1 2 0x 4\n", "line 2: '0x' is not a number"},
      {"size 10 10\nframe_rect 1 2 3 2147483648\n", "line 2: '2147483648' is outside"},
      {"size 10 10\npolyline 1 2 3\n", "line 2: polyline needs pairs of numbers"},
      {"size 10 10\npolygon\n", "line 2: polygon needs pairs of numbers"},
      {"size 10 10\npen_colour 0x1000000\n", "line 2: a colour is"},
      {"size 10 10\nset_pixel 1 1 -1\n", "line 2: a colour is"},
      {"size 10 10\nfill_rect 0 0 1 1\nload a.bmp\n", "line 3: load must come right after size"},
      {"size 10 10\nload\n", "line 2: load needs one file name"},
  };
  for (const auto& c : cases) {
    Script s;
    std::string error;
    EXPECT_FALSE(Parse(c.text, s, &error)) << c.text;
    // rfind with position 0 tests for a prefix, so the table can leave out the end of a long
    // message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for " << c.text << "got: " << error;
  }
}

// The format takes only the pens the canvas draws exactly: the one-pixel pen (pen_width 0 or
// 1) everywhere, and pen_width 3 for rectangles and ellipses.
TEST(ScriptParse, RefusesPenWidthsNotDrawnExactly) {
  const struct {
    const char* text;
    const char* error;  // empty: accepted
  } cases[] = {
      {"size 10 10\npen_width 5\nellipse 1 1 8 8\n",
       "line 2: pen_width 5: the pens drawn are 1 (or 0) and, for rectangles and ellipses, 3"},
      {"size 10 10\npen_width 2\n", "line 2: pen_width 2: "},
      {"size 10 10\npen_width 1000\n", "line 2: pen_width 1000: "},
      {"size 10 10\npen_width -1\n", "line 2: pen_width -1: "},
      {"size 10 10\npen_width 3\nrectangle 1 1 8 8\nellipse 1 1 8 8\n# a comment\n\n"
       "polyline 1 1 8 8\n",
       "line 7: polyline with pen width 3: only pen width 1 is drawn for lines"},
      {"size 10 10\npen_width 3\npolygon 1 1 8 8 1 8\n",
       "line 3: polygon with pen width 3: only pen width 1 is drawn for lines"},
      {"size 10 10\npen_width 3\nbrush_clear\npolygon 1 1\n", "line 4: polygon with pen width 3"},
      {"size 10 10\npen_width 3\nrectangle 1 1 8 8\nellipse 1 1 8 8\nfill_rect 0 0 2 2\n"
       "frame_rect 0 0 2 2\nset_pixel 1 1 0\ncopy_rect 0 0 5 5 5 5 0 0\n",
       ""},
      {"size 10 10\npen_width 3\nellipse 1 1 8 8\npen_width 1\npolyline 1 1 8 8\n", ""},
      {"size 10 10\npen_width 0\npolyline 1 1 8 8\npolygon 1 1 8 8 1 8\nrectangle 1 1 8 8\n"
       "ellipse 1 1 8 8\n",
       ""},
  };
  for (const auto& c : cases) {
    Script s;
    std::string error;
    const bool accepted = *c.error == '\0';
    EXPECT_EQ(Parse(c.text, s, &error), accepted) << c.text << error;
    // An empty expected text is a prefix of anything, so the message is compared only for refused
    // scripts.
    if (!accepted) {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for " << c.text << "got: " << error;
    }
  }
}

TEST(ScriptLoad, InitialPictureIsWhiteOrTheLoadedFileOfTheSameSize) {
  const std::string dir = TUNKEL_TEST_WORK;
  // The colour is not white, so a picture that was never loaded cannot pass for the file.
  canvas::Bitmap pic(4, 3, 0x123456);
  ASSERT_TRUE(canvas::WriteBmp(dir + "/start.bmp", pic));
  Script s;
  std::string error;
  ASSERT_TRUE(Parse("size 4 3\nload start.bmp\n", s, &error));
  canvas::Bitmap b;
  ASSERT_TRUE(canvas::script::InitialPicture(s, dir, b, &error)) << error;
  EXPECT_EQ(b, pic);

  // Parse does not compare sizes: the mismatch of 5x3 with the 4x3 file shows only when the
  // picture is made, and the message still names the load line.
  ASSERT_TRUE(Parse("size 5 3\nload start.bmp\n", s, &error));
  EXPECT_FALSE(canvas::script::InitialPicture(s, dir, b, &error));
  EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  ASSERT_TRUE(Parse("size 4 3\nload missing.bmp\n", s, &error));
  EXPECT_FALSE(canvas::script::InitialPicture(s, dir, b, &error));

  // The same Script is parsed into again, so the earlier load must be forgotten; otherwise
  // missing.bmp would make this fail. The bitmap must also change from its old size to 2x2.
  ASSERT_TRUE(Parse("size 2 2\n", s, &error));
  ASSERT_TRUE(canvas::script::InitialPicture(s, dir, b, &error));
  EXPECT_EQ(b, canvas::Bitmap(2, 2, 0xFFFFFF));
}

// Everything drawn through a recording canvas is drawn on the forwarded canvas, and the
// recorded text replays to the same picture.
TEST(RecordingCanvas, RecordsWhatItForwardsAndReplaysToTheSamePicture) {
  canvas::Bitmap direct(40, 30);
  canvas::BitmapCanvas target(direct);
  canvas::script::RecordingCanvas rec(40, 30, &target);
  rec.SetPenColour(0x0000FF);
  rec.SetBrushColour(0x00FF00);
  rec.FillRect({1, 1, 10, 10});
  rec.SetBrushClear();
  rec.Ellipse({5, 5, 30, 25});
  rec.Polyline({{0, 0}, {39, 29}, {0, 29}});
  rec.Polygon({{20, 2}, {38, 10}, {25, 20}});
  // The wide pen comes after the polyline and polygon because the parser refuses those with width
  // 3, and the recorded text has to parse.
  rec.SetPenWidth(3);
  rec.SetBrushColour(0xFF0000);
  rec.Rectangle({30, 1, 38, 8});
  rec.FrameRect({2, 20, 12, 28});
  rec.SetPixel(39, 0, 0xABCDEF);
  // The destination runs from 39 down to 19, which mirrors the left half onto the right. The
  // recorder must keep the corners in the order given, as the copy_rect text below checks.
  rec.CopyRect({39, 0, 19, 30}, {0, 0, 20, 30});
  EXPECT_EQ(rec.pen().width, 3);
  EXPECT_EQ(target.pen().width, 3);
  EXPECT_FALSE(target.brush().clear);

  const std::string& text = rec.text();
  EXPECT_EQ(text.rfind(
                "size 40 30\npen_colour 0x0000FF\nbrush_colour 0x00FF00\nfill_rect 1 1 10 10\n", 0),
            0u);
  EXPECT_NE(text.find("\ncopy_rect 39 0 19 30 0 0 20 30\n"), std::string::npos);
  EXPECT_EQ(rec.lines(), 14);  // size and 13 calls

  Script s;
  std::string error;
  ASSERT_TRUE(Parse(text, s, &error)) << error;
  // Each call writes one line, so the last command stands on the last line.
  EXPECT_EQ(s.commands.back().line, rec.lines());
  canvas::Bitmap replayed(40, 30);
  canvas::BitmapCanvas canvas(replayed);
  canvas::script::Play(s, canvas);
  EXPECT_EQ(replayed, direct);
  // Without this, two untouched bitmaps would compare equal and the test would pass.
  EXPECT_NE(replayed, canvas::Bitmap(40, 30)) << "something was drawn";
}

#ifdef TUNKEL_RENDER
// Runs tunkel-render; returns its exit status and puts its stderr into *err.
int RunRender(const std::string& args, std::string* err = nullptr) {
  const std::string err_file = std::string(TUNKEL_TEST_WORK) + "/render-stderr.txt";
  const std::string cmd = std::string(TUNKEL_RENDER) + " " + args + " 2>" + err_file;
  const int status = std::system(cmd.c_str());
  if (err) {
    std::ifstream f(err_file);
    err->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // system() gives -1 if no child could be started, otherwise a wait status with the exit code in
  // bits 8 to 15: 512 becomes 2.
  return status == -1 ? -1 : (status >> 8) & 0xFF;
}

TEST(TunkelRenderOps, DrawsAScriptAndRefusesABadOne) {
  namespace fs = std::filesystem;
  const std::string dir = TUNKEL_TEST_WORK;
  {
    // Each temporary stream closes at the end of its statement, so the scripts are complete on
    // disk before the program reads them.
    std::ofstream(dir + "/good.txt") << "size 8 4\nbrush_colour 0x0000FF\nfill_rect 0 0 2 2\n";
    std::ofstream(dir + "/bad.txt") << "size 8 4\nfill_rect 0 0 2\n";
    std::ofstream(dir + "/wide.txt")
        << "size 8 4\npen_width 3\nellipse 0 0 4 4\npolyline 0 0 5 3\n";
    std::ofstream(dir + "/wider.txt") << "size 8 4\npen_width 5\nellipse 0 0 4 4\n";
  }
  // A picture left by an earlier run must not stand in for this one's output.
  fs::remove(dir + "/good.bmp");
  ASSERT_EQ(RunRender("--ops " + dir + "/good.txt --out " + dir + "/good.bmp"), 0);
  canvas::Bitmap b;
  ASSERT_TRUE(canvas::ReadBmp(dir + "/good.bmp", b));
  EXPECT_EQ(b.Pixel(1, 1), 0x0000FFu);
  // The right edge of fill_rect is exclusive: 0 0 2 2 paints columns 0 and 1, and column 2 keeps
  // the white start.
  EXPECT_EQ(b.Pixel(2, 1), 0xFFFFFFu);

  std::string err;
  EXPECT_EQ(RunRender("--ops " + dir + "/bad.txt --out " + dir + "/bad.bmp", &err), 2);
  EXPECT_NE(err.find("line 2: fill_rect needs 4 numbers"), std::string::npos) << err;
  EXPECT_EQ(RunRender("--ops " + dir + "/wide.txt --out " + dir + "/bad.bmp", &err), 2);
  EXPECT_NE(err.find("line 4: polyline with pen width 3"), std::string::npos) << err;
  EXPECT_EQ(RunRender("--ops " + dir + "/wider.txt --out " + dir + "/bad.bmp", &err), 2);
  EXPECT_NE(err.find("line 2: pen_width 5"), std::string::npos) << err;
  for (const std::string& args :
       {"--ops " + dir + "/bad.txt --out " + dir + "/bad.bmp",
        "--ops " + dir + "/wide.txt --out " + dir + "/bad.bmp",
        "--ops " + dir + "/wider.txt --out " + dir + "/bad.bmp",
        "--ops " + dir + "/missing.txt --out " + dir + "/bad.bmp", "--ops " + dir + "/good.txt"}) {
    // Removed before every run, so that a bad.bmp found afterwards can only come from that run.
    // The last arguments name a good script but no --out, which is refused as well.
    fs::remove(dir + "/bad.bmp");
    EXPECT_EQ(RunRender(args), 2) << args;
    EXPECT_FALSE(fs::exists(dir + "/bad.bmp")) << args;
  }
}
#endif

}  // namespace
