/*
 * Turns script text into checked Command records, replays them on a Canvas, and writes script text
 * back out of canvas calls. Parse does the validating: it cuts each line into words, looks the
 * first one up in kOps and checks the count, range and pen, so Apply can index args without tests
 * of its own. A replay goes through Parse or ParseFile, then InitialPicture for the starting
 * bitmap, then Play. RecordingCanvas works the other way, and its operation names and argument
 * order must agree with kOps and Apply for its text to be read back.
 */
#include "canvas/script.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace canvas::script {

namespace {

struct OpInfo {
  Op op;
  const char* name;
  int count;  // numbers it takes; -1: a list of points (an even count, at least one point)
};

// Parse searches this table by name and OpName by op. A new operation needs a row here, a case in
// Apply that uses the same number of arguments, and the same spelling in RecordingCanvas.
constexpr OpInfo kOps[] = {
    {Op::kPenColour, "pen_colour", 1},     {Op::kPenWidth, "pen_width", 1},
    {Op::kBrushColour, "brush_colour", 1}, {Op::kBrushClear, "brush_clear", 0},
    {Op::kFillRect, "fill_rect", 4},       {Op::kFrameRect, "frame_rect", 4},
    {Op::kRectangle, "rectangle", 4},      {Op::kEllipse, "ellipse", 4},
    {Op::kPolyline, "polyline", -1},       {Op::kPolygon, "polygon", -1},
    {Op::kSetPixel, "set_pixel", 3},       {Op::kCopyRect, "copy_rect", 8},
};

// At this limit in both directions a surface has 32768 * 32768 = 2^30 pixels, a count that still
// fits a 32-bit int.
constexpr int kMaxSide = 32768;

// Splits at spaces and tabs; runs of them yield no empty words, so words[0][0] is valid whenever
// the list is not empty. The words are views into the caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Decimal with optional sign, or 0x hex; false when not a number or beyond 64 bits.
bool ParseNumber(std::string_view w, std::int64_t& out) {
  bool neg = false;
  std::size_t i = 0;
  if (i < w.size() && (w[i] == '-' || w[i] == '+')) neg = w[i++] == '-';
  int base = 10;
  // Hex needs at least one digit after the prefix: a bare "0x" stays in base 10 and fails at the
  // 'x'. The sign is already consumed, so "-0x10" gives -16.
  if (w.size() - i > 2 && w[i] == '0' && (w[i + 1] == 'x' || w[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Reached with nothing left for an empty word or a lone sign.
  if (i >= w.size()) return false;
  std::uint64_t v = 0;
  for (; i < w.size(); ++i) {
    const char c = w[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    // The magnitude may not pass 2^40, which keeps the next v * base + d from wrapping and the
    // negation below within int64. The cap lies well above 32 bits so that a number such as
    // 3000000000 still parses and Parse can call it out of range instead of "not a number".
    if (v > (UINT64_MAX - d) / base || v * base + d > (std::uint64_t{1} << 40)) return false;
    v = v * base + d;
  }
  out = neg ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  return true;
}

std::string Quote(std::string_view w) {
  std::string q(1, '\'');
  q += w;
  q += '\'';
  return q;
}

}  // namespace

// Gives "?" for a value that has no row in kOps.
const char* OpName(Op op) {
  for (const OpInfo& info : kOps)
    if (info.op == op) return info.name;
  return "?";
}

std::vector<Point> Command::Points() const {
  std::vector<Point> pts;
  // Testing i + 1 leaves out an unpaired last number: five args give two points. Parse lets only
  // even counts through.
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) pts.push_back({args[i], args[i + 1]});
  return pts;
}

// Fills a local Script and moves it into out at the very end, so a failed parse leaves out
// untouched. error may be null.
bool Parse(std::string_view text, Script& out, std::string* error) {
  Script script;
  bool have_size = false;
  int line_no = 0;
  // Tracked here because the pen persists from line to line: "pen_width 3" is accepted by itself,
  // and a later polyline is refused unless "pen_width 1" or 0 comes in between.
  int pen_width = 1;  // the pen the operations so far left
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(line_no) + ": " + why;
    return false;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers match what an editor
    // shows.
    ++line_no;
    // Words does not split at '\r'; left in place it would stick to the last word, and "4\r" is
    // not a number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    // Only a '#' that begins the first word makes a comment. After an operation it is read as an
    // argument and refused.
    if (words.empty() || words[0][0] == '#') continue;
    const std::string_view name = words[0];

    if (name == "size") {
      if (have_size) return fail("size may only be given once, on the first line");
      if (words.size() != 3) return fail("size needs 2 numbers (W H)");
      std::int64_t w, h;
      if (!ParseNumber(words[1], w) || !ParseNumber(words[2], h))
        return fail("size needs 2 numbers (W H)");
      if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return fail("size must be 1 to " + std::to_string(kMaxSide) + " in each direction");
      script.width = static_cast<int>(w);
      script.height = static_cast<int>(h);
      have_size = true;
      continue;
    }
    if (!have_size) return fail("the first line must be 'size W H'");
    if (name == "load") {
      // Comments and blank lines may stand between size and load, since neither adds a command.
      if (!script.commands.empty() || !script.load.empty())
        return fail("load must come right after size");
      if (words.size() != 2) return fail("load needs one file name");
      script.load = std::string(words[1]);
      script.load_line = line_no;
      continue;
    }
    const OpInfo* info = nullptr;
    for (const OpInfo& i : kOps)
      if (name == i.name) info = &i;
    if (!info) return fail("unknown operation " + Quote(name));

    Command cmd{info->op, line_no, {}};
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::int64_t v;
      if (!ParseNumber(words[i], v)) return fail(Quote(words[i]) + " is not a number");
      // Hex is not wrapped to a negative value: 0x80000000 is 2147483648, one above INT32_MAX, and
      // is refused.
      if (v < INT32_MIN || v > INT32_MAX)
        return fail(Quote(words[i]) + " is outside the 32-bit range");
      cmd.args.push_back(static_cast<std::int32_t>(v));
    }
    const int got = static_cast<int>(cmd.args.size());
    // This has to come before the colour and pen checks, which index cmd.args, and it is what
    // makes the unchecked indexing in Apply and RectArg valid.
    if (info->count >= 0 && got != info->count)
      return fail(std::string(info->name) + " needs " + std::to_string(info->count) +
                  " numbers, got " + std::to_string(got));
    if (info->count < 0 && (got == 0 || got % 2 != 0))
      return fail(std::string(info->name) + " needs pairs of numbers (X Y ...), got " +
                  std::to_string(got));
    auto colour_ok = [](std::int32_t c) { return c >= 0 && c <= 0xFFFFFF; };
    if ((cmd.op == Op::kPenColour || cmd.op == Op::kBrushColour) && !colour_ok(cmd.args[0]))
      return fail("a colour is 0x000000 to 0xFFFFFF");
    if (cmd.op == Op::kSetPixel && !colour_ok(cmd.args[2]))
      return fail("a colour is 0x000000 to 0xFFFFFF");
    // Only the pens drawn as the GDI draws them (canvas::DrawsPenWidth).
    if (cmd.op == Op::kPenWidth) {
      pen_width = cmd.args[0];
      if (!DrawsPenWidth(Outline::kBoxes, pen_width))
        return fail("pen_width " + std::to_string(pen_width) +
                    ": the pens drawn are 1 (or 0) and, for rectangles and ellipses, 3");
    }
    if ((cmd.op == Op::kPolyline || cmd.op == Op::kPolygon) &&
        !DrawsPenWidth(Outline::kLines, pen_width))
      return fail(std::string(info->name) + " with pen width " + std::to_string(pen_width) +
                  ": only pen width 1 is drawn for lines and polygon outlines");
    script.commands.push_back(std::move(cmd));
  }
  if (!have_size) return fail("empty script: the first line must be 'size W H'");
  out = std::move(script);
  return true;
}

bool ParseFile(const std::string& path, Script& out, std::string* error) {
  // Binary mode hands line endings over unchanged; Parse strips the '\r' itself.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::ostringstream ss;
  // An empty file leaves ss empty, and Parse then reports the empty script.
  ss << f.rdbuf();
  std::string why;
  if (!Parse(ss.str(), out, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

bool InitialPicture(const Script& script, const std::string& base_dir, Bitmap& out,
                    std::string* error) {
  if (script.load.empty()) {
    out = Bitmap(script.width, script.height, 0xFFFFFF);
    return true;
  }
  std::string path = script.load;
  // Absolute means a leading slash or backslash, or a drive letter as in "C:". path[0] exists
  // because an empty load has returned above.
  const bool absolute = path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
  if (!absolute && !base_dir.empty()) path = base_dir + "/" + path;
  std::string why;
  Bitmap bmp;
  if (!ReadBmp(path, bmp, &why)) {
    if (error) *error = "line " + std::to_string(script.load_line) + ": " + why;
    return false;
  }
  // Coordinates in the script refer to the declared size, so a picture of another size is refused,
  // not scaled or cropped.
  if (bmp.Width() != script.width || bmp.Height() != script.height) {
    if (error)
      *error = "line " + std::to_string(script.load_line) + ": " + path + " is " +
               std::to_string(bmp.Width()) + "x" + std::to_string(bmp.Height()) +
               ", the script's size is " + std::to_string(script.width) + "x" +
               std::to_string(script.height);
    return false;
  }
  out = std::move(bmp);
  return true;
}

// Relies on the argument counts Parse enforces; a Command built by hand must hold as many args as
// its row in kOps says.
void Apply(const Command& c, Canvas& canvas) {
  switch (c.op) {
    case Op::kPenColour:
      canvas.SetPenColour(static_cast<Colour>(c.args[0]));
      break;
    case Op::kPenWidth:
      canvas.SetPenWidth(c.args[0]);
      break;
    case Op::kBrushColour:
      canvas.SetBrushColour(static_cast<Colour>(c.args[0]));
      break;
    case Op::kBrushClear:
      canvas.SetBrushClear();
      break;
    case Op::kFillRect:
      canvas.FillRect(c.RectArg());
      break;
    case Op::kFrameRect:
      canvas.FrameRect(c.RectArg());
      break;
    case Op::kRectangle:
      canvas.Rectangle(c.RectArg());
      break;
    case Op::kEllipse:
      canvas.Ellipse(c.RectArg());
      break;
    case Op::kPolyline: {
      // The span passed on does not own its points, so the vector has to live until the call
      // returns.
      const std::vector<Point> pts = c.Points();
      canvas.Polyline(std::span<const Point>(pts));
      break;
    }
    case Op::kPolygon: {
      const std::vector<Point> pts = c.Points();
      canvas.Polygon(std::span<const Point>(pts));
      break;
    }
    case Op::kSetPixel:
      canvas.SetPixel(c.args[0], c.args[1], static_cast<Colour>(c.args[2]));
      break;
    case Op::kCopyRect:
      // Args 0 to 3 are the destination and 4 to 7 the source.
      canvas.CopyRect(c.RectArg(0), c.RectArg(4));
      break;
  }
}

// The caller prepares the canvas with the starting picture; nothing here loads or clears it.
void Play(const Script& script, Canvas& canvas,
          const std::function<void(const Command&)>& after_command) {
  for (const Command& c : script.commands) {
    Apply(c, canvas);
    if (after_command) after_command(c);
  }
}

// ---- RecordingCanvas ---------------------------------------------------------------------

namespace {
// Pads to six digits, so 255 becomes "0x0000FF", which ParseNumber reads back.
std::string Hex(Colour c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(c));
  return buf;
}
}  // namespace

// The size line goes out first because Parse accepts no operation before it. forward is kept as a
// plain pointer and never deleted here, so it must outlive this object.
RecordingCanvas::RecordingCanvas(int width, int height, Canvas* forward) : forward_(forward) {
  Line("size " + std::to_string(width) + " " + std::to_string(height));
}

// s must hold no newline: lines_ rises by one per call and would no longer match the line numbers
// Parse assigns.
void RecordingCanvas::Line(const std::string& s) {
  text_ += s;
  text_ += '\n';
  ++lines_;
}

// Only writes text; the forward canvas is not given the picture. The name must contain no space or
// tab, as Parse takes exactly one word.
void RecordingCanvas::RecordLoad(const std::string& file) {
  Line("load " + file);
}

void RecordingCanvas::Comment(std::string_view text) {
  Line("# " + std::string(text));
}

void RecordingCanvas::RectLine(const char* op, const Rect& r) {
  Line(std::string(op) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
       std::to_string(r.right) + " " + std::to_string(r.bottom));
}

// With no points this would write the bare name, which Parse refuses, so callers test for that
// first.
void RecordingCanvas::PointsLine(const char* op, std::span<const Point> pts) {
  std::string s = op;
  for (const Point& p : pts) {
    s += ' ';
    s += std::to_string(p.x);
    s += ' ';
    s += std::to_string(p.y);
  }
  Line(s);
}

// This and the overrides below record first and forward second, so lines() already counts the
// operation while the other canvas draws it.
void RecordingCanvas::OnSetPenColour(Colour c) {
  Line("pen_colour " + Hex(c));
  if (forward_) forward_->SetPenColour(c);
}
void RecordingCanvas::OnSetPenWidth(int w) {
  Line("pen_width " + std::to_string(w));
  if (forward_) forward_->SetPenWidth(w);
}
void RecordingCanvas::OnSetBrushColour(Colour c) {
  Line("brush_colour " + Hex(c));
  if (forward_) forward_->SetBrushColour(c);
}
void RecordingCanvas::OnSetBrushClear() {
  Line("brush_clear");
  if (forward_) forward_->SetBrushClear();
}
void RecordingCanvas::DoFillRect(const Rect& r) {
  RectLine("fill_rect", r);
  if (forward_) forward_->FillRect(r);
}
void RecordingCanvas::DoFrameRect(const Rect& r) {
  RectLine("frame_rect", r);
  if (forward_) forward_->FrameRect(r);
}
void RecordingCanvas::DoPolyline(std::span<const Point> pts) {
  // An empty point list has no line in the script; it draws nothing either way.
  if (!pts.empty()) PointsLine("polyline", pts);
  if (forward_) forward_->Polyline(pts);
}
void RecordingCanvas::DoPolygon(std::span<const Point> pts) {
  if (!pts.empty()) PointsLine("polygon", pts);
  if (forward_) forward_->Polygon(pts);
}
void RecordingCanvas::DoRectangle(const Rect& r) {
  RectLine("rectangle", r);
  if (forward_) forward_->Rectangle(r);
}
void RecordingCanvas::DoEllipse(const Rect& r) {
  RectLine("ellipse", r);
  if (forward_) forward_->Ellipse(r);
}
void RecordingCanvas::DoSetPixel(std::int32_t x, std::int32_t y, Colour c) {
  Line("set_pixel " + std::to_string(x) + " " + std::to_string(y) + " " + Hex(c));
  if (forward_) forward_->SetPixel(x, y, c);
}
// Destination before source, the order in which Apply reads the eight numbers.
void RecordingCanvas::DoCopyRect(const Rect& dest, const Rect& src) {
  Line("copy_rect " + std::to_string(dest.left) + " " + std::to_string(dest.top) + " " +
       std::to_string(dest.right) + " " + std::to_string(dest.bottom) + " " +
       std::to_string(src.left) + " " + std::to_string(src.top) + " " + std::to_string(src.right) +
       " " + std::to_string(src.bottom));
  if (forward_) forward_->CopyRect(dest, src);
}

}  // namespace canvas::script
