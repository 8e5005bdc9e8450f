// A drawn outline as a closed polygon of its vertices: whether a point lies
// inside, how far it is from the outline, where a segment first crosses it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "gear/outline.hpp"

namespace ratolin::polygon {

inline bool inside(const std::vector<Point>& poly, Point p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    Point a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

inline double distance_to(const std::vector<Point>& poly, Point p) {
  double best = 1e18;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    Point a = poly[i], b = poly[(i + 1) % poly.size()];
    double dx = b.x - a.x, dy = b.y - a.y, t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

// Where the segment a→b first crosses the outline, from a.
inline Point crossing(const std::vector<Point>& poly, Point a, Point b) {
  double lo = 0, hi = 1;
  bool start = inside(poly, a);
  for (int i = 0; i < 100; ++i) {
    double mid = (lo + hi) / 2;
    (inside(poly, {a.x + mid * (b.x - a.x), a.y + mid * (b.y - a.y)}) == start ? lo : hi) = mid;
  }
  return {a.x + lo * (b.x - a.x), a.y + lo * (b.y - a.y)};
}

}  // namespace ratolin::polygon
