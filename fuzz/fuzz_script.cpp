// Canvas scripts: any text either parses or fails with "line N: ...". A script that parses
// is played through the recording canvas onto a bitmap; the recorded text parses to the same
// size, load and commands, records itself word for word, and played on its own gives the
// same pixels. Surfaces are kept small so that a run stays fast.
#include <cstdint>
#include <string>
#include <string_view>

#include "canvas/canvas.h"
#include "canvas/script.h"
#include "fuzz/draw_cost.h"
#include "fuzz/fuzz_input.h"

namespace {

using canvas::Bitmap;
using canvas::BitmapCanvas;
namespace script = canvas::script;

constexpr long kMaxPixels = 1 << 14;

bool SameCommands(const script::Script& a, const script::Script& b) {
  if (a.commands.size() != b.commands.size()) return false;
  for (std::size_t i = 0; i < a.commands.size(); ++i)
    if (a.commands[i].op != b.commands[i].op || a.commands[i].args != b.commands[i].args)
      return false;
  return true;
}

// The shape-bound steps of playing the script once (see draw_cost.h).
std::int64_t Cost(const script::Script& s) {
  std::int64_t cost = 0;
  int pen_width = 1;
  for (const script::Command& c : s.commands) {
    switch (c.op) {
      case script::Op::kPenWidth:
        pen_width = c.args[0];
        break;
      case script::Op::kEllipse:
        cost += tunkel_fuzz::EllipseCost(c.RectArg(), pen_width);
        break;
      case script::Op::kRectangle:
        cost += tunkel_fuzz::RectangleCost(pen_width);
        break;
      case script::Op::kPolyline:
      case script::Op::kPolygon:
        cost += static_cast<std::int64_t>(c.args.size() / 2) *
                tunkel_fuzz::StrokeCost(pen_width, s.width, s.height);
        break;
      default:
        break;
    }
  }
  return cost;
}

// Draws the script on a white surface of its size through a recording canvas; returns the
// recorded text.
std::string Record(const script::Script& s, Bitmap& picture) {
  picture = Bitmap(s.width, s.height);
  BitmapCanvas target(picture);
  script::RecordingCanvas recorder(s.width, s.height, &target);
  if (!s.load.empty()) recorder.RecordLoad(s.load);
  script::Play(s, recorder);
  const int lines = 1 + (s.load.empty() ? 0 : 1) + static_cast<int>(s.commands.size());
  FUZZ_REQUIRE(recorder.lines() == lines, "%d lines recorded, %d expected", recorder.lines(),
               lines);
  return recorder.text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  script::Script parsed;
  std::string error;
  if (!script::Parse(text, parsed, &error)) {
    FUZZ_REQUIRE(error.rfind("line ", 0) == 0, "error without its line: %s", error.c_str());
    return 0;
  }
  FUZZ_REQUIRE(parsed.width >= 1 && parsed.height >= 1, "size %d x %d", parsed.width,
               parsed.height);
  if (static_cast<long>(parsed.width) * parsed.height > kMaxPixels) return 0;
  // Played three times below.
  if (3 * Cost(parsed) > tunkel_fuzz::kBudget) return 0;

  Bitmap drawn;
  const std::string recorded = Record(parsed, drawn);
  script::Script again;
  FUZZ_REQUIRE(script::Parse(recorded, again, &error), "recorded text fails: %s", error.c_str());
  FUZZ_REQUIRE(again.width == parsed.width && again.height == parsed.height,
               "size %d x %d recorded as %d x %d", parsed.width, parsed.height, again.width,
               again.height);
  FUZZ_REQUIRE(again.load == parsed.load, "load '%s' recorded as '%s'", parsed.load.c_str(),
               again.load.c_str());
  FUZZ_REQUIRE(SameCommands(parsed, again), "the recorded commands differ");

  Bitmap redrawn;
  FUZZ_REQUIRE(Record(again, redrawn) == recorded, "the recorded script records otherwise");
  FUZZ_REQUIRE(redrawn == drawn, "the recorded script draws other pixels");

  // Played straight onto a canvas, without the recorder in between.
  Bitmap direct(parsed.width, parsed.height);
  BitmapCanvas canvas(direct);
  script::Play(again, canvas);
  FUZZ_REQUIRE(direct == drawn, "played without the recorder: other pixels");
  return 0;
}
