// The entry points of each fade, one table row per fade number, defined in the family files.
#pragma once

#include "fades/fade.h"

namespace fades {

struct FadeOps {
  // Returns the step count N (set-up value + 1) and fills the run's own state.
  int (*set_up)(const Geometry& g, RunState& state, const RandomBelow& random);
  void (*step)(const Run& run, int k, canvas::Canvas& c);
  // Colour already taken as brush and pen colour; passed for fades that need it again.
  void (*thumbnail)(int f, canvas::Colour colour, canvas::Canvas& c);
};

// closing_frame_circle.cpp
extern const FadeOps kFade01, kFade07;
// curtain_squares_water.cpp
extern const FadeOps kFade02, kFade03, kFade04;
// wipers.cpp
extern const FadeOps kFade05, kFade10;
// diamond_y.cpp
extern const FadeOps kFade06, kFade12;
// bars.cpp
extern const FadeOps kFade08, kFade09;
// triangles.cpp
extern const FadeOps kFade11;
// pinwheel_slant.cpp
extern const FadeOps kFade13, kFade14;
// teeth.cpp
extern const FadeOps kFade15;
// curves.cpp
extern const FadeOps kFade16, kFade17;
// crosses.cpp
extern const FadeOps kFade18, kFade22;
// closing_diamond.cpp
extern const FadeOps kFade19, kFade20;
// eye.cpp
extern const FadeOps kFade21;
// four_rooms.cpp
extern const FadeOps kFade23;

}  // namespace fades
