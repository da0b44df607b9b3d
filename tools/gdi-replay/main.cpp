// gdi-replay SCRIPT [--out FILE.bmp] [--snapshots L1,L2,... [--prefix P] [--digest]]
//            [--repeat N]
//
// Replays a canvas script with the Windows GDI on a 32-bit top-down DIB section in a memory
// DC: FillRect, FrameRect, Polyline, Polygon (ALTERNATE), Rectangle, Ellipse, SetPixelV,
// StretchBlt, with CreatePen(PS_SOLID, width, colour) and CreateSolidBrush or the stock
// NULL_BRUSH.
//   --out FILE.bmp    the picture after the whole script
//   --snapshots L,..  checkpoints: the picture after script line L (after every operation on
//                     lines <= L); written as P-<L>.bmp with --prefix P, and/or printed as
//                     "L <64-bit FNV-1a of the pixels>" with --digest
//   --repeat N        replays the whole script N times and prints the time per replay in
//                     milliseconds (QueryPerformanceCounter)
// Exit status 2 for a bad script or arguments, 1 when GDI or a file fails.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "canvas/bitmap.h"
#include "canvas/script.h"

namespace {

using canvas::script::Command;
using canvas::script::Op;

// Only script is required. An empty out or prefix means that no such file is written, and a repeat
// above 0 selects the timing run, in which main uses neither out, prefix, snapshots nor digest.
struct Options {
  std::string script;
  std::string out;
  std::string prefix;
  std::vector<int> snapshots;
  bool digest = false;
  int repeat = 0;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option and moves i onto it, so the loop does not read the value
    // again as an option or script name.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--out") {
      if (!value(o.out)) return false;
    } else if (a == "--prefix") {
      if (!value(o.prefix)) return false;
    } else if (a == "--digest") {
      o.digest = true;
    } else if (a == "--snapshots") {
      if (!value(v)) return false;
      std::size_t pos = 0;
      // Splits at the commas: "3,10" gives items at 0 and 2, then pos becomes 5 and the loop ends.
      // A trailing comma is accepted, but "3,,10" has an empty item and is refused.
      while (pos < v.size()) {
        std::size_t end = v.find(',', pos);
        if (end == std::string::npos) end = v.size();
        const std::string item = v.substr(pos, end - pos);
        char* rest = nullptr;
        const long line = std::strtol(item.c_str(), &rest, 10);
        // strtol stops at the first character it cannot use, so anything but the terminator there
        // means trailing text, as in "12x".
        if (item.empty() || *rest != '\0' || line < 0) return false;
        o.snapshots.push_back(static_cast<int>(line));
        pos = end + 1;
      }
    } else if (a == "--repeat") {
      if (!value(v)) return false;
      o.repeat = std::atoi(v.c_str());
      // atoi gives 0 for text that is no number, so this check refuses that too.
      if (o.repeat < 1) return false;
    } else if (o.script.empty() && a.rfind("--", 0) != 0) {
      // Only the first argument without a leading "--" gets here. A second one, like an unknown
      // option, fails the parse.
      o.script = a;
    } else {
      return false;
    }
  }
  return !o.script.empty();
}

// The memory DC with its DIB section, pen and brush.
class GdiSurface {
 public:
  GdiSurface(int w, int h) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // With the negative height the top row comes first in memory, and 32-bit pixels need no row
    // padding, so pixel (x, y) is bits_[y * w_ + x].
    bi.bmiHeader.biHeight = -h;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    // The objects that the DC held at first are kept so that the destructor can put them back.
    // old_bitmap_ stays null if the DIB section could not be made, and ok() then reports false.
    if (dib_) old_bitmap_ = SelectObject(dc_, dib_);
    old_pen_ = SelectObject(dc_, GetStockObject(BLACK_PEN));
    old_brush_ = SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    SetPolyFillMode(dc_, ALTERNATE);
    ApplyPen();
    ApplyBrush();
  }
  // GDI objects must not be deleted while selected into a DC, so the original pen, brush and
  // bitmap go back in before ours are deleted, and the DC goes last.
  ~GdiSurface() {
    SelectObject(dc_, old_pen_);
    SelectObject(dc_, old_brush_);
    if (pen_) DeleteObject(pen_);
    if (brush_) DeleteObject(brush_);
    if (old_bitmap_) SelectObject(dc_, old_bitmap_);
    if (dib_) DeleteObject(dib_);
    DeleteDC(dc_);
  }
  bool ok() const { return dc_ && dib_ && bits_; }

  // The bitmap must have the surface's size, as w_ * h_ * 4 bytes are copied in one block. GDI may
  // still hold batched drawing calls, and the flush completes them before the pixels are touched
  // directly.
  void Load(const canvas::Bitmap& b) {
    GdiFlush();
    std::memcpy(bits_, b.Data(), static_cast<std::size_t>(w_) * h_ * 4);
  }
  // The top byte of a 32-bit BI_RGB pixel carries no colour and GDI may leave anything there, so
  // it is masked off.
  canvas::Bitmap Picture() const {
    GdiFlush();
    canvas::Bitmap b(w_, h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) b.Row(y)[x] = bits_[std::size_t(y) * w_ + x] & 0xFFFFFFu;
    return b;
  }
  std::uint64_t Digest() const {
    GdiFlush();
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the pixels' 24 colour bits
    const std::size_t n = static_cast<std::size_t>(w_) * h_;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t p = bits_[i] & 0xFFFFFFu;
      // Each pixel goes in as four bytes, lowest first: 0x112233 feeds 33, 22, 11 and 00. The last
      // is 0 through the mask but still changes the hash by its multiplication, so leaving it out
      // would change every digest.
      for (int k = 0; k < 4; ++k) {
        hash ^= (p >> (8 * k)) & 0xFF;
        hash *= 1099511628211ull;
      }
    }
    return hash;
  }

  // Pen and brush commands change the stored state and rebuild the GDI object at once, and the
  // drawing commands after them use it. The order of commands therefore matters.
  void Apply(const Command& c) {
    const auto& a = c.args;
    switch (c.op) {
      case Op::kPenColour:
        // A COLORREF has red in its low byte while the DIB has blue there: 0x0000FF is red and is
        // stored in the pixels as 0xFF0000.
        pen_colour_ = static_cast<COLORREF>(a[0]);
        ApplyPen();
        break;
      case Op::kPenWidth:
        pen_width_ = a[0];
        ApplyPen();
        break;
      case Op::kBrushColour:
        brush_colour_ = static_cast<COLORREF>(a[0]);
        brush_clear_ = false;
        ApplyBrush();
        break;
      case Op::kBrushClear:
        brush_clear_ = true;
        ApplyBrush();
        break;
      case Op::kFillRect: {
        const RECT r{a[0], a[1], a[2], a[3]};
        // FillRect and FrameRect ignore the brush selected in the DC and take one as an argument,
        // unlike Rectangle, Ellipse and Polygon.
        FillRect(dc_, &r, CurrentBrush());
        break;
      }
      case Op::kFrameRect: {
        const RECT r{a[0], a[1], a[2], a[3]};
        FrameRect(dc_, &r, CurrentBrush());
        break;
      }
      case Op::kRectangle:
        Rectangle(dc_, a[0], a[1], a[2], a[3]);
        break;
      case Op::kEllipse:
        Ellipse(dc_, a[0], a[1], a[2], a[3]);
        break;
      case Op::kPolyline:
      case Op::kPolygon: {
        std::vector<POINT> pts;
        // Arguments are x, y pairs, so 6 values make 3 points. The test on i + 1 keeps an odd last
        // value from being read as half a point.
        for (std::size_t i = 0; i + 1 < a.size(); i += 2) pts.push_back({a[i], a[i + 1]});
        if (c.op == Op::kPolyline)
          Polyline(dc_, pts.data(), static_cast<int>(pts.size()));
        else
          Polygon(dc_, pts.data(), static_cast<int>(pts.size()));
        break;
      }
      case Op::kSetPixel:
        SetPixelV(dc_, a[0], a[1], static_cast<COLORREF>(a[2]));
        break;
      case Op::kCopyRect: {
        // Extents as the GDI takes them; differences beyond 32 bits wrap.
        auto extent = [](std::int32_t from, std::int32_t to) {
          return static_cast<int>(static_cast<std::uint32_t>(to) -
                                  static_cast<std::uint32_t>(from));
        };
        // The script gives edges, StretchBlt wants a start and an extent. Edges 10 and 4 give -6,
        // and a picture is mirrored when the signs of source and destination extents differ. Both
        // are the same DC, so the copy stays within the picture.
        StretchBlt(dc_, a[0], a[1], extent(a[0], a[2]), extent(a[1], a[3]), dc_, a[4], a[5],
                   extent(a[4], a[6]), extent(a[5], a[7]), SRCCOPY);
        break;
      }
    }
  }

 private:
  HBRUSH CurrentBrush() const {
    return brush_clear_ ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)) : brush_;
  }
  // The new pen is selected before the old one is deleted, since the old one is in use by the DC
  // until then. On the first call pen_ is null and the pen pushed out is the stock one.
  void ApplyPen() {
    HPEN pen = CreatePen(PS_SOLID, pen_width_, pen_colour_);
    SelectObject(dc_, pen);
    if (pen_) DeleteObject(pen_);
    pen_ = pen;
  }
  void ApplyBrush() {
    if (brush_clear_) {
      // brush_ is kept, no longer selected, until the next colour replaces it or the destructor
      // deletes it.
      SelectObject(dc_, GetStockObject(NULL_BRUSH));
      return;
    }
    HBRUSH brush = CreateSolidBrush(brush_colour_);
    SelectObject(dc_, brush);
    if (brush_) DeleteObject(brush_);
    brush_ = brush;
  }

  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  // This memory belongs to dib_ and is gone once that is deleted, so it is never freed by itself.
  std::uint32_t* bits_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr, old_pen_ = nullptr, old_brush_ = nullptr;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
  // These values hold until a script sets its own: a black pen one pixel wide and a solid white
  // brush.
  COLORREF pen_colour_ = 0x000000;
  int pen_width_ = 1;
  COLORREF brush_colour_ = 0xFFFFFF;
  bool brush_clear_ = false;
};

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: gdi-replay SCRIPT [--out FILE.bmp] [--snapshots L1,L2,... [--prefix P] "
                 "[--digest]] [--repeat N]\n");
    return 2;
  }
  canvas::script::Script script;
  std::string error;
  canvas::Bitmap initial;
  if (!canvas::script::ParseFile(opt.script, script, &error) ||
      !canvas::script::InitialPicture(script, DirOf(opt.script), initial, &error)) {
    std::fprintf(stderr, "gdi-replay: %s\n", error.c_str());
    return 2;
  }
  // Sorting lets one pass over the script serve every checkpoint, and unique needs equal numbers
  // side by side: "9,3,9" becomes 3, 9.
  std::sort(opt.snapshots.begin(), opt.snapshots.end());
  opt.snapshots.erase(std::unique(opt.snapshots.begin(), opt.snapshots.end()), opt.snapshots.end());

  if (opt.repeat > 0) {
    GdiSurface gdi(script.width, script.height);
    if (!gdi.ok()) return 1;
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    for (int r = 0; r < opt.repeat; ++r) {
      // Each replay starts from the same picture, so the time reported includes this copy.
      gdi.Load(initial);
      for (const Command& c : script.commands) gdi.Apply(c);
      // Without the flush, drawing calls still in the batch could fall outside the measured time.
      GdiFlush();
    }
    QueryPerformanceCounter(&t1);
    // At 10,000,000 ticks a second, 25,000 ticks are 2.5 ms.
    const double ms = 1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    std::printf("%.6f ms per replay (%d replays)\n", ms / opt.repeat, opt.repeat);
    return 0;
  }

  GdiSurface gdi(script.width, script.height);
  if (!gdi.ok()) {
    std::fprintf(stderr, "gdi-replay: cannot create a %dx%d DIB section\n", script.width,
                 script.height);
    return 1;
  }
  gdi.Load(initial);
  // A file that cannot be written sets this to 1, but the replay goes on and the other outputs are
  // still made.
  int status = 0;
  std::size_t next = 0;
  auto snapshot = [&](int line) {
    if (opt.digest)
      std::printf("%d %016llx\n", line, static_cast<unsigned long long>(gdi.Digest()));
    if (!opt.prefix.empty()) {
      const std::string path = opt.prefix + "-" + std::to_string(line) + ".bmp";
      if (!canvas::WriteBmp(path, gdi.Picture(), &error)) {
        std::fprintf(stderr, "gdi-replay: %s\n", error.c_str());
        status = 1;
      }
    }
  };
  for (const Command& c : script.commands) {
    while (next < opt.snapshots.size() && opt.snapshots[next] < c.line)
      snapshot(opt.snapshots[next++]);
    gdi.Apply(c);
  }
  while (next < opt.snapshots.size()) snapshot(opt.snapshots[next++]);
  if (!opt.out.empty() && !canvas::WriteBmp(opt.out, gdi.Picture(), &error)) {
    std::fprintf(stderr, "gdi-replay: %s\n", error.c_str());
    status = 1;
  }
  std::fflush(stdout);
  return status;
}
