// Canvas scripts: a plain text list of canvas operations, one per line.
//
//   size W H                  first line; the surface starts all white (0xFFFFFF)
//   load FILE.bmp             optional, right after size: initial picture of the same size
//   pen_colour C | pen_width N | brush_colour C | brush_clear
//   fill_rect L T R B | frame_rect L T R B | rectangle L T R B | ellipse L T R B
//   polyline X1 Y1 X2 Y2 ... | polygon X1 Y1 X2 Y2 ...
//   set_pixel X Y C | copy_rect DL DT DR DB SL ST SR SB
//
// '#' starts a comment line; numbers are decimal (may be negative) or 0x hex; colours are
// COLORREF (0xBBGGRR). pen_width takes the pens the canvas draws as the GDI does: 1 (0 is the
// same pen) for everything, 3 for rectangles and ellipses; a polyline or polygon after
// pen_width 3 is an error. Standard C++ only: the Windows GDI replay tool parses the same text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"

namespace canvas::script {

enum class Op {
  kPenColour,
  kPenWidth,
  kBrushColour,
  kBrushClear,
  kFillRect,
  kFrameRect,
  kRectangle,
  kEllipse,
  kPolyline,
  kPolygon,
  kSetPixel,
  kCopyRect,
};

// The script's name of an operation ("fill_rect").
const char* OpName(Op op);

struct Command {
  Op op;
  int line = 0;  // 1-based line of the script text
  std::vector<std::int32_t> args;
  // The points of a polyline or polygon.
  std::vector<Point> Points() const;
  Rect RectArg(std::size_t first = 0) const {
    return {args[first], args[first + 1], args[first + 2], args[first + 3]};
  }
};

struct Script {
  int width = 0;
  int height = 0;
  std::string load;  // initial picture file as written, empty for a white start
  int load_line = 0;
  std::vector<Command> commands;
};

// Parses script text. On failure returns false and sets *error to "line N: what is wrong".
bool Parse(std::string_view text, Script& out, std::string* error);
// Reads and parses a script file; errors name the file and line.
bool ParseFile(const std::string& path, Script& out, std::string* error);

// The starting picture: white, or the loaded file (relative paths are taken from base_dir).
bool InitialPicture(const Script& script, const std::string& base_dir, Bitmap& out,
                    std::string* error);

// Draws one command on a canvas.
void Apply(const Command& command, Canvas& canvas);
// Draws every command in order; after_command (when given) runs after each one.
void Play(const Script& script, Canvas& canvas,
          const std::function<void(const Command&)>& after_command = {});

// A Canvas that writes everything drawn through it as script text, optionally forwarding
// every call to another canvas so one run is drawn and recorded at once. It records any pen
// width; Parse refuses the text of a pen the canvas does not draw (canvas::DrawsPenWidth).
class RecordingCanvas : public Canvas {
 public:
  // Starts the text with "size W H"; forward may be null.
  RecordingCanvas(int width, int height, Canvas* forward = nullptr);

  // Adds "load FILE" (call before drawing).
  void RecordLoad(const std::string& file);
  // Adds a comment line ("# text").
  void Comment(std::string_view text);

  const std::string& text() const { return text_; }
  // The number of lines written so far: the line number of the last operation.
  int lines() const { return lines_; }

 protected:
  void OnSetPenColour(Colour c) override;
  void OnSetPenWidth(int w) override;
  void OnSetBrushColour(Colour c) override;
  void OnSetBrushClear() override;
  void DoFillRect(const Rect& r) override;
  void DoFrameRect(const Rect& r) override;
  void DoPolyline(std::span<const Point> pts) override;
  void DoPolygon(std::span<const Point> pts) override;
  void DoRectangle(const Rect& r) override;
  void DoEllipse(const Rect& r) override;
  void DoSetPixel(std::int32_t x, std::int32_t y, Colour c) override;
  void DoCopyRect(const Rect& dest, const Rect& src) override;

 private:
  void Line(const std::string& s);
  void RectLine(const char* op, const Rect& r);
  void PointsLine(const char* op, std::span<const Point> pts);

  Canvas* forward_;
  std::string text_;
  int lines_ = 0;
};

}  // namespace canvas::script
