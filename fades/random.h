// The process's one random number generator: seeded once, uniform integers below n.
// Shared by the fade choice, the tint picker and the bar orders of fades 8 and 9, so a run
// is reproducible from its seed on every platform (no implementation-defined distributions).
#pragma once

#include <cstdint>
#include <random>

namespace fades {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // Uniform in 0 .. n - 1 (0 when n < 1), by rejection so every value is equally likely.
  int Below(int n) {
    if (n <= 1) return 0;
    const std::uint32_t range = static_cast<std::uint32_t>(n);
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % range;
    std::uint32_t v;
    do {
      v = static_cast<std::uint32_t>(engine_());
    } while (v >= limit);
    return static_cast<int>(v % range);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace fades
