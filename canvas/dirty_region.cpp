#include "canvas/dirty_region.h"

#include <algorithm>

namespace canvas {

namespace {

std::int64_t Area(const Rect& r) {
  return r.IsEmpty() ? 0 : std::int64_t{r.right - r.left} * (r.bottom - r.top);
}

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Rect Intersection(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool Contains(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

std::int64_t DirtyRegion::Waste(const Rect& a, const Rect& b) {
  return Area(Union(a, b)) - Area(a) - Area(b) + Area(Intersection(a, b));
}

void DirtyRegion::RemoveAt(int i) {
  rects_[static_cast<std::size_t>(i)] = rects_[static_cast<std::size_t>(count_ - 1)];
  --count_;
}

void DirtyRegion::Add(const Rect& added) {
  if (added.IsEmpty()) return;
  Rect r = added;
  // Merge with every rectangle that lies close enough, again and again, since each merge
  // grows r towards others.
  for (;;) {
    int best = -1;
    std::int64_t best_waste = kMergeSlack;
    for (int i = 0; i < count_; ++i) {
      const Rect& have = rects_[static_cast<std::size_t>(i)];
      if (Contains(have, r)) return;  // nothing new
      const std::int64_t w = Waste(have, r);
      if (w <= best_waste) {
        best = i;
        best_waste = w;
      }
    }
    if (best < 0) break;
    r = Union(r, rects_[static_cast<std::size_t>(best)]);
    RemoveAt(best);
  }
  rects_[static_cast<std::size_t>(count_++)] = r;
  if (count_ <= kMaxRects) return;
  // Full: the pair whose bounding box wastes least becomes one rectangle, which may then
  // lie close to others.
  int a = 0, b = 1;
  std::int64_t least = Waste(rects_[0], rects_[1]);
  for (int i = 0; i < count_; ++i) {
    for (int j = i + 1; j < count_; ++j) {
      const std::int64_t w =
          Waste(rects_[static_cast<std::size_t>(i)], rects_[static_cast<std::size_t>(j)]);
      if (w < least) {
        least = w;
        a = i;
        b = j;
      }
    }
  }
  const Rect merged =
      Union(rects_[static_cast<std::size_t>(a)], rects_[static_cast<std::size_t>(b)]);
  RemoveAt(b);  // b > a: removing b first keeps a where it is
  RemoveAt(a);
  Add(merged);
}

Rect DirtyRegion::Bounds() const {
  if (count_ == 0) return {};
  Rect u = rects_[0];
  for (int i = 1; i < count_; ++i) u = Union(u, rects_[static_cast<std::size_t>(i)]);
  return u;
}

bool DirtyRegion::operator==(const Rect& r) const {
  if (r.IsEmpty()) return count_ == 0;
  return count_ == 1 && rects_[0] == r;
}

}  // namespace canvas
