// The operations of the fade families, one FadeOps per fade, defined in the family files.
// The catalogue (fade.cpp) gives each its number and label.
#pragma once

#include "fades/fade.h"

namespace fades {

struct FadeOps {
  // Returns the step count N (set-up value + 1); a family with run values of its own puts
  // them into `state`.
  int (*set_up)(const Geometry& g, FamilyState& state, const RandomBelow& random);
  void (*step)(const Run& run, int k, canvas::Canvas& c);
  // Colour already taken as brush and pen colour; passed for fades that need it again.
  void (*thumbnail)(int f, canvas::Colour colour, canvas::Canvas& c);
};

extern const FadeOps kClosingFrame, kClosingCircle;                   // closing_frame_circle
extern const FadeOps kCurtain, kCornerSquares, kWater;                // curtain_squares_water
extern const FadeOps kRightWiper, kBottomWiper;                       // wipers
extern const FadeOps kDiamond, kYpsilon;                              // diamond_y
extern const FadeOps kVerticalBars, kHorizontalBars;                  // bars
extern const FadeOps kTriangles;                                      // triangles
extern const FadeOps kPinwheel, kSlant;                               // pinwheel_slant
extern const FadeOps kTeeth;                                          // teeth
extern const FadeOps kFourCurves, kEightCurves;                       // curves
extern const FadeOps kDarkX, kLightX;                                 // crosses
extern const FadeOps kClosingDiamondSides, kClosingDiamondTopBottom;  // closing_diamond
extern const FadeOps kEye;                                            // eye
extern const FadeOps kFourRooms;                                      // four_rooms

}  // namespace fades
