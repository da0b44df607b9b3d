// Prints, per fade and screen size, the step count, the worst single step and the total draw
// time of a whole run on our canvas (the picture is a plain bitmap, nothing is presented), and
// the time of one thumbnail tick (one frame of all 23 thumbnails).
//   fade_bench [--sizes 1920x1080,3840x2160] [--fades 1-23] [--ticks 25] [--repeat 2]
// A run's slowest step is what could make a fade miss its 120 ms pace.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "fades/fade.h"
#include "fades/random.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Size {
  int W, H;
};

struct Result {
  int N = 0;
  int worst_step = 0;
  double worst_ms = 0, total_ms = 0;
};

// Each step's time is the best of `repeat` whole runs, so that a step the machine happened
// to interrupt does not pass for a slow one.
Result TimeRun(int fade, Size s, int repeat) {
  std::vector<double> best;
  Result r;
  for (int rep = 0; rep < repeat; ++rep) {
    canvas::Bitmap picture(s.W, s.H, 0x808080);
    canvas::BitmapCanvas c(picture);
    c.SetBrushColour(0x000000);
    c.SetPenColour(c.brush().colour);
    fades::Random rng(1);
    const fades::Run run = fades::SetUp(fade, s.W, s.H, [&](int n) { return rng.Below(n); });
    r.N = run.N;
    best.resize(static_cast<std::size_t>(run.N), 1e300);
    for (int k = 0; k < run.N; ++k) {
      const auto t0 = Clock::now();
      fades::Step(run, k, c);
      auto& b = best[static_cast<std::size_t>(k)];
      b = std::min(b, Ms(Clock::now() - t0));
    }
  }
  for (int k = 0; k < r.N; ++k) {
    const double ms = best[static_cast<std::size_t>(k)];
    r.total_ms += ms;
    if (ms > r.worst_ms) r.worst_ms = ms, r.worst_step = k;
  }
  return r;
}

std::vector<Size> ParseSizes(const std::string& text) {
  std::vector<Size> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t comma = std::min(text.find(',', pos), text.size());
    const std::string one = text.substr(pos, comma - pos);
    const std::size_t x = one.find('x');
    if (x != std::string::npos)
      out.push_back({std::atoi(one.substr(0, x).c_str()), std::atoi(one.substr(x + 1).c_str())});
    pos = comma + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Size> sizes = {{1920, 1080}, {3840, 2160}};
  int first = 1, last = fades::kFadeCount, ticks = 25, repeat = 2;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--sizes") sizes = ParseSizes(v);
    if (a == "--fades") {
      const std::size_t dash = v.find('-');
      first = std::atoi(v.c_str());
      last = dash == std::string::npos ? first : std::atoi(v.c_str() + dash + 1);
    }
    if (a == "--ticks") ticks = std::max(1, std::atoi(v.c_str()));
    if (a == "--repeat") repeat = std::max(1, std::atoi(v.c_str()));
  }

  std::printf("%-5s", "fade");
  for (const Size& s : sizes)
    std::printf(" | %4dx%-4d %5s %6s %9s %9s", s.W, s.H, "N", "worst", "worst ms", "total ms");
  std::printf("\n");
  double overall_worst = 0;
  for (int fade = first; fade <= last; ++fade) {
    std::printf("%-5d", fade);
    for (const Size& s : sizes) {
      const Result r = TimeRun(fade, s, repeat);
      overall_worst = std::max(overall_worst, r.worst_ms);
      std::printf(" | %9s %5d %6d %9.3f %9.1f", "", r.N, r.worst_step, r.worst_ms, r.total_ms);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  std::printf("slowest single step of all: %.3f ms\n", overall_worst);

  // Thumbnail ticks: frame 0 (clear) and frames 1..24 of all 23 fades, as the settings window
  // draws them; repeated `ticks` times over the cycle.
  std::vector<canvas::Bitmap> surfaces(fades::kFadeCount, canvas::Bitmap(105, 105));
  std::vector<canvas::BitmapCanvas> canvases;
  canvases.reserve(surfaces.size());
  for (auto& b : surfaces) canvases.emplace_back(b);
  double worst_tick = 0, sum_ticks = 0;
  int drawn = 0;
  for (int t = 0; t < ticks * 25; ++t) {
    const int f = t % 25;
    const auto t0 = Clock::now();
    for (int n = 1; n <= fades::kFadeCount; ++n) {
      auto& c = canvases[static_cast<std::size_t>(n - 1)];
      if (f == 0) {
        fades::ThumbnailClear(c);
      } else {
        fades::ThumbnailFrame(n, f, 0x000000, c);
      }
    }
    const double ms = Ms(Clock::now() - t0);
    if (f != 0) {
      worst_tick = std::max(worst_tick, ms);
      sum_ticks += ms;
      ++drawn;
    }
  }
  std::printf("thumbnail tick (23 fades, one frame): mean %.4f ms, worst %.4f ms over %d ticks\n",
              sum_ticks / drawn, worst_tick, drawn);
  return 0;
}
