// Canvas speed at 1920x1080 and 3840x2160: full-surface fill next to memset of the same
// bytes, half-surface triangle, large width-3 ellipse, long diagonal line. Then shapes far
// larger than the surface, or with a pen too wide to draw, each beside a shape that covers
// only their visible part: clipping keeps each pair within a small factor of each other.
//
//   canvas_bench [benchmark flags]       runs the benchmarks
//   canvas_bench --scripts DIR           writes the same shapes as canvas scripts
//                                        (DIR/<shape>-<W>x<H>.txt) to time with
//                                        gdi-replay SCRIPT --repeat N under Wine
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "canvas/canvas.h"

namespace {

struct Shape {
  const char* name;
  // The script line(s) after "size W H"; the same call on the canvas.
  std::string (*script)(int w, int h);
  void (*draw)(canvas::Canvas& c, int w, int h);
};

const Shape kShapes[] = {
    {"fill",
     [](int w, int h) {
       return "brush_colour 0x000000\nfill_rect 0 0 " + std::to_string(w) + " " +
              std::to_string(h) + "\n";
     },
     [](canvas::Canvas& c, int w, int h) {
       c.SetBrushColour(0x000000);
       c.FillRect({0, 0, w, h});
     }},
    {"fill-tint",  // a colour whose bytes differ: no memset
     [](int w, int h) {
       return "brush_colour 0x102030\nfill_rect 0 0 " + std::to_string(w) + " " +
              std::to_string(h) + "\n";
     },
     [](canvas::Canvas& c, int w, int h) {
       c.SetBrushColour(0x102030);
       c.FillRect({0, 0, w, h});
     }},
    {"triangle",
     [](int w, int h) {
       return "brush_colour 0x000000\npolygon 0 0 " + std::to_string(w) + " 0 0 " +
              std::to_string(h) + "\n";
     },
     [](canvas::Canvas& c, int w, int h) {
       c.SetBrushColour(0x000000);
       c.Polygon({{0, 0}, {w, 0}, {0, h}});
     }},
    {"ellipse3",
     [](int w, int h) {
       return "pen_width 3\nbrush_clear\nellipse 10 10 " + std::to_string(w - 10) + " " +
              std::to_string(h - 10) + "\n";
     },
     [](canvas::Canvas& c, int w, int h) {
       c.SetPenWidth(3);
       c.SetBrushClear();
       c.Ellipse({10, 10, w - 10, h - 10});
     }},
    {"diagonal",
     [](int w, int h) {
       return "polyline 0 0 " + std::to_string(w) + " " + std::to_string(h) + "\n";
     },
     [](canvas::Canvas& c, int w, int h) {
       c.Polyline({{0, 0}, {w, h}});
     }},
};

constexpr std::int32_t kFar = 1 << 30;

// Pairs: a shape mostly off the surface (or with the pen of width 1000, which draws nothing),
// then one that draws the same pixels from inside. The counter "written" gives the pixels a
// draw writes.
struct ClipShape {
  const char* name;
  void (*draw)(canvas::Canvas& c, int w, int h);
};

const ClipShape kClipShapes[] = {
    {"rect3-huge",
     [](canvas::Canvas& c, int, int) {
       c.SetPenWidth(3);
       c.Rectangle({-kFar, -kFar, kFar, kFar});
     }},
    {"rect3-visible",
     [](canvas::Canvas& c, int w, int h) {
       c.SetPenWidth(3);
       c.Rectangle({-2, -2, w + 2, h + 2});
     }},
    {"ellipse3-huge",  // outline off the surface, brush over all of it
     [](canvas::Canvas& c, int, int) {
       c.SetPenWidth(3);
       c.Ellipse({-kFar, -kFar, kFar, kFar});
     }},
    {"ellipse3-huge-visible",
     [](canvas::Canvas& c, int w, int h) {
       c.FillRect({0, 0, w, h});
     }},
    {"ellipse3-side",  // a million pixels high: the surface sees the arc at its left side
     [](canvas::Canvas& c, int, int h) {
       c.SetPenWidth(3);
       c.SetBrushClear();
       c.Ellipse({10, h / 2 - 500000, 1000010, h / 2 + 500000});
     }},
    {"ellipse3-side-visible",  // about that arc's pixels: a pen-3 column down the surface
     [](canvas::Canvas& c, int, int h) {
       c.SetPenWidth(3);
       c.SetBrushClear();
       c.Rectangle({10, -2, 13, h + 2});
     }},
    {"pen1000-line",  // not drawn: no such pen
     [](canvas::Canvas& c, int w, int h) {
       c.SetPenWidth(1000);
       c.Polyline({{-kFar, h / 2}, {w + kFar, h / 2 + 1}});
     }},
    {"pen1000-ellipse",
     [](canvas::Canvas& c, int w, int h) {
       c.SetPenWidth(1000);
       c.Ellipse({0, 0, w, h});
     }},
};

void BM_Clip(benchmark::State& state, const ClipShape* shape) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  canvas::Bitmap b(w, h);
  canvas::BitmapCanvas c(b);
  c.SetBrushColour(0x000000);
  for (auto _ : state) {
    shape->draw(c, w, h);
    benchmark::DoNotOptimize(b.Data());
    benchmark::ClobberMemory();
  }
  state.counters["written"] = benchmark::Counter(static_cast<double>(c.PixelsWritten()),
                                                 benchmark::Counter::kAvgIterations);
}

// Every pixel written: taking the bitmap's writable data between draws makes the canvas
// forget what it painted, so it cannot skip pixels that already hold the colour.
void BM_Shape(benchmark::State& state, const Shape* shape) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  canvas::Bitmap b(w, h);
  canvas::BitmapCanvas c(b);
  for (auto _ : state) {
    shape->draw(c, w, h);
    benchmark::DoNotOptimize(b.Data());
    benchmark::ClobberMemory();
  }
}

// The same shape drawn again on the unchanged picture, as a fade redraws its shapes at every
// step: the canvas knows the pixels hold the colour and writes none of them.
void BM_Repaint(benchmark::State& state, const Shape* shape) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  canvas::Bitmap b(w, h);
  canvas::BitmapCanvas c(b);
  shape->draw(c, w, h);
  for (auto _ : state) {
    shape->draw(c, w, h);
    benchmark::DoNotOptimize(std::as_const(b).Data());
    benchmark::ClobberMemory();
  }
}

void BM_Memset(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  canvas::Bitmap b(w, h);
  for (auto _ : state) {
    std::memset(b.Data(), 0, static_cast<std::size_t>(w) * h * 4);
    benchmark::DoNotOptimize(b.Data());
    benchmark::ClobberMemory();
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Memset)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Shape, fill, &kShapes[0])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Shape, fill_tint, &kShapes[1])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Shape, triangle, &kShapes[2])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Shape, ellipse3, &kShapes[3])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Shape, diagonal, &kShapes[4])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Repaint, fill, &kShapes[0])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Repaint, triangle, &kShapes[2])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Clip, rect3_huge, &kClipShapes[0])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Clip, rect3_visible, &kClipShapes[1])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Clip, ellipse3_huge, &kClipShapes[2])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Clip, ellipse3_huge_visible, &kClipShapes[3])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Clip, ellipse3_side, &kClipShapes[4])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Clip, ellipse3_side_visible, &kClipShapes[5])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Clip, pen1000_line, &kClipShapes[6])->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Clip, pen1000_ellipse, &kClipShapes[7])->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scripts") == 0) {
    for (const Shape& s : kShapes)
      for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        const std::string path = std::string(argv[2]) + "/" + s.name + "-" + std::to_string(w) +
                                 "x" + std::to_string(h) + ".txt";
        std::ofstream f(path);
        f << "size " << w << " " << h << "\n" << s.script(w, h);
        if (!f) {
          std::fprintf(stderr, "cannot write %s\n", path.c_str());
          return 1;
        }
      }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
