// Pixel-for-pixel comparison of our canvas with the Windows GDI: a canvas script is drawn by
// BitmapCanvas and by gdi-replay (under Wine), and the two pictures are compared after
// chosen script lines. Used by the canvas conformance cases and by the fade checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/bitmap.h"

namespace conformance {

// Whether gdi-replay can be run here; *why tells what is missing when not.
bool GdiAvailable(std::string* why);

// Skips the current test (with the reason) when gdi-replay cannot run.
#define TUNKEL_REQUIRE_GDI()                                                           \
  do {                                                                                 \
    std::string tunkel_gdi_why;                                                        \
    if (!::conformance::GdiAvailable(&tunkel_gdi_why)) GTEST_SKIP() << tunkel_gdi_why; \
  } while (0)

// 64-bit FNV-1a of the 24 colour bits of every pixel, as gdi-replay --digest prints it.
std::uint64_t Digest(const canvas::Bitmap& b);

struct Options {
  // Script lines after which both pictures are compared; the end of the script is always
  // compared too. Give every operation's line to find the first operation that differs.
  std::vector<int> checkpoints;
  // Names the case in messages and in the file names of the pictures kept on failure.
  std::string name = "case";
  // Differing pixels listed in a failure message.
  int max_listed = 8;
};

// Draws the script both ways and compares. On failure the message names the first
// checkpoint that differs, the operation on that line, the number of differing pixels and
// the first of them with both colours; both pictures are kept as files next to the script.
::testing::AssertionResult MatchesGdi(const std::string& script_text, const Options& options);
::testing::AssertionResult MatchesGdi(const std::string& script_text,
                                      const std::string& name = "case");

// The lines of every operation in script text (all lines that are not size, load, comments
// or blank): the checkpoints that find the first differing operation.
std::vector<int> OperationLines(const std::string& script_text);

// Pixels that differ between two pictures of the same size.
std::int64_t CountDifferences(const canvas::Bitmap& a, const canvas::Bitmap& b);

// Runs a script through gdi-replay only and returns the picture after the given line (or the
// end with line < 0); false with *error on failure.
bool GdiPicture(const std::string& script_text, int line, canvas::Bitmap& out, std::string* error,
                const std::string& name = "case");

// GDI's picture replayed several times. Wine's ellipse fill was seen to leave stray
// brush-coloured runs that change from one replay to the next; pixels on which the replays
// disagree are unsettled and left out of comparisons.
struct SettledPicture {
  canvas::Bitmap picture;       // the first replay
  std::vector<bool> unsettled;  // per pixel, row by row
  std::int64_t unsettled_count = 0;
};

// Runs the script through gdi-replay `replays` times (picture after the given line, or the
// end with line < 0); false with *error on failure.
bool GdiSettledPicture(const std::string& script_text, int line, int replays, SettledPicture& out,
                       std::string* error, const std::string& name = "case");

// A rectangle l <= x < r, t <= y < b.
struct Area {
  int l, t, r, b;
};

// Wine's ellipse fill was also seen to leave brush-coloured runs on the rows a narrow ellipse's
// outline leaves out (its lost tips): from the surface's left edge towards that ellipse, or
// from its middle column on to the right across other cells, and in some runs the same in
// every replay. The GDI never paints outside the reach of the shape being drawn, so a run of
// the brush colour with any pixel outside every given reach is such a stray run: this marks
// each one unsettled, the part that crosses a reach included. Returns how many pixels it
// marked.
std::int64_t SettleStrayBrushRuns(SettledPicture& gdi, canvas::Colour brush,
                                  const std::vector<Area>& reach);

// Pixels outside every given reach that differ from the background colour.
std::int64_t CountOutsideReach(const canvas::Bitmap& picture, canvas::Colour background,
                               const std::vector<Area>& reach);

// Our canvas's picture after the given line (or the end with line < 0).
bool OurPicture(const std::string& script_text, int line, canvas::Bitmap& out, std::string* error);

// Settled pixels of l <= x < r, t <= y < b (clipped) that differ between ours and GDI's.
std::int64_t CountSettledDifferences(const canvas::Bitmap& ours, const SettledPicture& gdi, int l,
                                     int t, int r, int b);

// For each of the given script lines: the settled pixels that differ between our picture and
// GDI's after that line (GDI replayed `replays` times, pixels on which the replays disagree
// left out), and how many pixels were unsettled. False with *error on failure.
struct CheckpointDifferences {
  int line = 0;
  std::int64_t differing = 0;
  std::int64_t unsettled = 0;
};
bool SettledDifferences(const std::string& script_text, std::vector<int> lines, int replays,
                        std::vector<CheckpointDifferences>& out, std::string* error,
                        const std::string& name = "case");

}  // namespace conformance
