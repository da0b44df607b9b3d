// Fade 23 "4-Zimmer-Wohnung", the floor plan of a four-room flat: first three vertical walls
// grow from the top and bottom edges and three horizontal walls from the left and right edges
// until they form a grid of four rooms; then bands grow out of every wall into the rooms from
// both sides until they meet. The fade does not change the pen or the brush. Below 120 pixels
// a room size is negative and the walls lie partly off the screen; on screens at most 58
// pixels wide and high the step count formula falls below 1, and SetUp gives the run one step.
#include <algorithm>
#include <array>
#include <span>
#include <variant>

#include "fades/fade_math.h"
#include "fades/families.h"

namespace fades {
namespace {

using canvas::Point;
using Quad = std::array<Point, 4>;

// Room size for a side: (side - 120) div 2, one less when that difference is odd and
// positive, so the three walls and two rooms fill the side exactly.
int RoomSize(int side) {
  const int u = side - 120;
  int room = u / 2;
  if (u > 0 && u % 2 != 0) room -= 1;
  return room;
}

// Steps 0 .. p build the walls, p .. N - 1 fill the rooms.
int WallPhase(const Geometry& g) {
  return g.W > g.H ? g.qw : g.qh;
}

int RoomsSetUp(const Geometry& g, FamilyState& state, const RandomBelow&) {
  FloorPlan& plan = state.emplace<FloorPlan>();
  plan.hx = RoomSize(g.W);
  plan.cw = (g.W - 2 * plan.hx) / 3;
  plan.hy = RoomSize(g.H);
  plan.ch = (g.H - 2 * plan.hy) / 3;
  return WallPhase(g) + (std::max(plan.hx, plan.hy) + 1) / 2 + 1;
}

// The extent of a travel v: v along the longer side, the other scaled to the area's
// proportions (the quotient of the sides taken first as a real).
Point Extent(const Geometry& g, int v) {
  Point t{v, v};
  if (g.W > g.H) {
    t.y = Truncate(static_cast<Real>(g.H) / g.W * v);
  } else {
    t.x = Truncate(static_cast<Real>(g.W) / g.H * v);
  }
  return t;
}

void Draw(canvas::Canvas& c, const Quad& q) {
  c.Polygon(std::span<const Point>(q));
}

void RoomsStep(const Run& run, int k, canvas::Canvas& c) {
  const Geometry& g = run.g;
  const FloorPlan& plan = std::get<FloorPlan>(run.state);
  const int p = WallPhase(g);
  if (k <= p) {
    const Point t = Extent(g, 2 * k);
    for (int i = 1; i <= 3; ++i) {  // vertical walls, from the top and from the bottom edge
      const int x = (plan.cw + plan.hx) * (i - 1);
      Quad wall{{{x, 0}, {x + plan.cw - 1, 0}, {x + plan.cw - 1, t.y}, {x, t.y}}};
      Draw(c, wall);
      for (Point& pt : wall) pt.y = g.H - 1 - pt.y;
      Draw(c, wall);
    }
    for (int i = 1; i <= 3; ++i) {  // horizontal walls, from the left and from the right edge
      const int y = (plan.ch + plan.hy) * (i - 1);
      Quad wall{{{0, y}, {t.x, y}, {t.x, y + plan.ch - 1}, {0, y + plan.ch - 1}}};
      Draw(c, wall);
      for (Point& pt : wall) pt.x = g.W - 1 - pt.x;
      Draw(c, wall);
    }
  }
  if (k >= p) {
    const Point t = Extent(g, k - p);
    // Full-height bands growing out of the walls into the two room columns.
    for (int i = 1; i <= 4; ++i) {
      Quad band{{{0, 0}, {t.x, 0}, {t.x, g.H - 1}, {0, g.H - 1}}};
      for (Point& pt : band) {
        switch (i) {
          case 1:
            pt.x += plan.cw;
            break;  // right from the left wall
          case 2:
            pt.x = plan.cw + plan.hx - 1 - pt.x;
            break;  // left from the middle wall
          case 3:
            pt.x += plan.hx + 2 * plan.cw;
            break;  // right from the middle wall
          default:
            pt.x = 2 * plan.cw + 2 * plan.hx - 1 - pt.x;  // left from the right wall
        }
      }
      Draw(c, band);
    }
    // Full-width bands growing out of the walls into the two room rows.
    for (int i = 1; i <= 4; ++i) {
      Quad band{{{0, 0}, {0, t.y}, {g.W - 1, t.y}, {g.W - 1, 0}}};
      for (Point& pt : band) {
        switch (i) {
          case 1:
            pt.y += plan.ch;
            break;
          case 2:
            pt.y = plan.ch + plan.hy - 1 - pt.y;
            break;
          case 3:
            pt.y += plan.hy + 2 * plan.ch;
            break;
          default:
            pt.y = 2 * plan.ch + 2 * plan.hy - 1 - pt.y;
        }
      }
      Draw(c, band);
    }
  }
}

// Fixed walls 4 pixels thick around rooms of 42 x 30: frames 1..6 build the walls, 7..24
// fill the rooms. The bands reach to the thumbnail's last row and column; their edges are
// all straight, so any reach beyond the 96 x 72 area shows the same pixels.
void RoomsThumbnail(int f, canvas::Colour, canvas::Canvas& c) {
  constexpr int kReachRight = kThumbnailWidth - 1;
  constexpr int kReachBottom = kThumbnailHeight - 1;
  if (f <= 6) {
    const int r = 36 * f * 4 / 24;
    const int g = 48 * f * 4 / 24;
    for (int s = 1; s <= 3; ++s) {
      const int x = 46 * (s - 1);
      Quad wall{{{x, 0}, {x + 3, 0}, {x + 3, r}, {x, r}}};
      Draw(c, wall);
      for (Point& pt : wall) pt.y = 71 - pt.y;
      Draw(c, wall);
    }
    for (int s = 1; s <= 3; ++s) {
      const int y = 34 * (s - 1);
      Quad wall{{{0, y}, {g, y}, {g, y + 3}, {0, y + 3}}};
      Draw(c, wall);
      for (Point& pt : wall) pt.x = 95 - pt.x;
      Draw(c, wall);
    }
    return;
  }
  const int x = f - 6;
  const int g = x * 4 / 3;
  const int r = x * 3 / 4;
  for (int s = 1; s <= 4; ++s) {
    Quad band{{{0, 0}, {g, 0}, {g, kReachBottom}, {0, kReachBottom}}};
    for (Point& pt : band) {
      switch (s) {
        case 1:
          pt.x += 4;
          break;
        case 2:
          pt.x = 45 - pt.x;
          break;
        case 3:
          pt.x += 50;
          break;
        default:
          pt.x = 91 - pt.x;
      }
    }
    Draw(c, band);
  }
  for (int s = 1; s <= 4; ++s) {
    Quad band{{{0, 0}, {0, r}, {kReachRight, r}, {kReachRight, 0}}};
    for (Point& pt : band) {
      switch (s) {
        case 1:
          pt.y += 4;
          break;
        case 2:
          pt.y = 33 - pt.y;
          break;
        case 3:
          pt.y += 38;
          break;
        default:
          pt.y = 67 - pt.y;
      }
    }
    Draw(c, band);
  }
}

}  // namespace

const FadeOps kFourRooms{RoomsSetUp, RoomsStep, RoomsThumbnail};

}  // namespace fades
