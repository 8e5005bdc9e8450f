#include "drawing/svg_path.hpp"

#include <cmath>

#include "gear/math.hpp"
#include "gear/numbers.hpp"

namespace ratolin {

std::string svg_point(Point p) { return millimetres(p.x) + "," + millimetres(-p.y); }

void append_svg_segment(std::string& s, const GearShape& o, Point next, double bulge) {
  if (bulge == 0) {
    s += "L" + svg_point(next);
    return;
  }
  // Counter-clockwise in the drawing is counter-clockwise on the screen, in
  // the picture's y running down the way of decreasing angles: sweep 0.
  const double ra = o.circles.ra, rf = o.circles.rf;
  const double R = math::hypot(next.x - o.centre.x, next.y - o.centre.y) > (ra + rf) / 2 ? ra : rf;
  s += "A" + millimetres(R) + "," + millimetres(R) + " 0 0 0 " + svg_point(next);
}

}  // namespace ratolin
