// Inside the gear room: the rack cutter's motion and what it leaves of a
// tooth, shared by the outline (which samples the curves) and the judgement
// of whether the cutter makes a tooth at all (which needs only their ends).
#pragma once

#include <cmath>
#include <string>

#include "gear/inspection.hpp"
#include "gear/math.hpp"
#include "gear/outline.hpp"

namespace ratolin {

// Rack coordinates: u along the rolling line from the middle of the cutter
// tooth, v from the datum line towards the gear's centre. The datum line
// stands x·m outside the reference circle; the rack moves r·φ while the gear
// turns by φ. A rack point touches the gear where its normal passes through
// the pitch point (the meshing condition); its place in the gear then
// follows from w = x·m − v, the point's height above the rolling line, and
// n_u/n_v of its normal.
struct Generation {
  double m, r, xm, rho;
  double uc, vc;  // the centre of the tip rounding (right half of the cutter tooth)

  // The gear's point touched by the rack point (u, w) of normal slope k = n_u/n_v.
  // Frame of the tooth space: its middle along +Y, theta towards +X.
  Point touched(double u, double w, double k) const {
    double phi = (-u - w * k) / r;
    double X = -w * k, Y = r + w;
    return {X * math::cos(phi) - Y * math::sin(phi), X * math::sin(phi) + Y * math::cos(phi)};
  }
  // The derivative of touched(u, w, k) along a parameter that moves u, w
  // and k at the rates du, dw and dk.
  Point touched_rate(double u, double w, double k, double du, double dw, double dk) const {
    double phi = (-u - w * k) / r, dphi = (-du - dw * k - w * dk) / r;
    double X = -w * k, Y = r + w;
    double a = -(dw * k + w * dk) - dphi * Y, b = dw + dphi * X;
    return {a * math::cos(phi) - b * math::sin(phi), a * math::sin(phi) + b * math::cos(phi)};
  }
  // Tip rounding: the normal at beta from +v towards +u.
  Point fillet(double beta) const {
    double u = uc + rho * math::sin(beta), v = vc + rho * math::cos(beta);
    return touched(u, xm - v, math::tan(beta));
  }
  Point fillet_rate(double beta) const {
    double u = uc + rho * math::sin(beta), v = vc + rho * math::cos(beta), c = math::cos(beta);
    return touched_rate(u, xm - v, math::tan(beta), rho * c, rho * math::sin(beta), 1 / (c * c));
  }
  // Straight flank, by the height w above the rolling line.
  Point flank(double w) const {
    double v = xm - w;
    return touched(kPi * m / 4 - v * math::tan(kRackAngle), w, 1 / math::tan(kRackAngle));
  }
  Point flank_rate(double w) const {
    double v = xm - w, t = math::tan(kRackAngle);
    return touched_rate(kPi * m / 4 - v * t, w, 1 / t, t, 1, 0);
  }
};

inline double radius_of(Point p) { return math::hypot(p.x, p.y); }
inline double theta_of(Point p) { return math::atan2(p.x, p.y); }

// One side of a tooth space as the cutter leaves it: the fillet the
// rounding makes over beta in [0, beta_end], then the involute the straight
// flank makes over the heights w in [w_start, w_tip].
struct ToothForm {
  Generation gen{};
  double r = 0, rb = 0, ra = 0, rf = 0;  // reference, base, tip, root
  double s = 0;                          // tooth thickness on the reference circle
  double half_pitch = 0;                 // π/z
  double beta_end = 0, w_start = 0, w_tip = 0;
  bool undercut = false;   // the fillet cuts into the involute
  double form_radius = 0;  // where the involute begins

  // The tooth's half angle at a radius on its involute.
  double psi(double R) const { return s / (2 * r) + involute(kRackAngle) - involute(math::acos(rb / R)); }
};

// Empty when the cutter leaves a tooth with the tip radius ra, else why not
// (the program's Czech, UTF-8). z need not be whole: the geometry does not ask.
std::string tooth_form(double m, double z, double x, double ra, ToothForm& out);

}  // namespace ratolin
