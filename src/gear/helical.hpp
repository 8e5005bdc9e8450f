// Cylindrical gears of the form's basic rack, which stands in the normal
// section (αn = 20°, addendum mn, dedendum 1.25·mn, root fillet 0.38·mn):
// the module series and the profile shift apply to the normal module. Every
// transverse quantity is the spur gear's of the transverse module and
// pressure angle, and the spur gear is the case β = 0: gear/inspection.hpp's
// functions are these, called with β = 0, so the two never differ.
// Angles in radians, lengths in millimetres; pure functions of their arguments.
#pragma once

#include <optional>

#include "gear/cut.hpp"
#include "gear/inspection.hpp"

namespace ratolin {

enum class Hand { right, left };
Hand opposite(Hand h);

struct HelicalGear {
  double mn;    // normal module
  double z;
  double x;     // profile shift coefficient, times mn
  double beta;  // helix angle on the reference cylinder, 0 ≤ β < π/2; the hand says which way
  Hand hand = Hand::right;
  double b = 0;               // face width; 0 when not known
  double tip_shortening = 0;  // k: the tip circle less by 2·k·mn, as a pair asks (mesh)
};

// The spur gear as a helical one of β = 0.
HelicalGear helical(const Gear& g);

// The transverse section's angles of a helix angle β. β = 0 takes the
// rack's own angle rather than atan(tan αn), so that a spur gear gives the
// bits it always had.
struct Transverse {
  double cos_b;  // cos β
  double alpha, tan_a, sin_a, cos_a, inv_a;
  double cos_bb;  // cos βb
};
Transverse transverse(double beta);
double cos_of(double beta);  // cos β, the same bits as math::cos
double transverse_pressure_angle(double beta);  // αt: tan αt = tan αn / cos β
double base_helix_angle(double beta);           // βb: sin βb = sin β · cos αn
double transverse_module(const HelicalGear& g);  // mt = mn / cos β

double reference_diameter(const HelicalGear& g);  // d = z·mt
double base_diameter(const HelicalGear& g);       // db = d·cos αt
double tip_diameter(const HelicalGear& g);        // da = mn·(z / cos β + 2 + 2x − 2k)
double root_diameter(const HelicalGear& g);       // df = mn·(z / cos β − 2.5 + 2x)
double lead(const HelicalGear& g);                // pz = π·d / tan β; infinite for β = 0

double tooth_thickness(const HelicalGear& g);         // st, an arc of the reference circle
double normal_tooth_thickness(const HelicalGear& g);  // sn = mn·(π/2 + 2x·tan αn) = st·cos β
double tip_thickness(const HelicalGear& g);           // sat, an arc of the tip circle
double tip_thickness(const HelicalGear& g, double da);  // on a tip circle of its own
double normal_tip_thickness(const HelicalGear& g);    // san = sat·cos βa, tan βa = tan β·da/d
double normal_tip_thickness(const HelicalGear& g, double da);
double normal_tip_thickness(const HelicalGear& g, double da, double sat);  // of sat known on da
// Where the straight flank of the rack ends on the gear in the transverse
// section, or the base circle when the rack undercuts the tooth.
double involute_start_diameter(const HelicalGear& g);

// The virtual numbers of teeth, the spur gears the normal section stands for.
// z / cos³β is the handbooks' one for undercut: too_few_teeth applies the
// spur gear's limit to it. z·inv αt / inv αn is exact for the span: this
// gear's Wk is the spur Wk (in mn) of that many teeth.
double virtual_teeth(const HelicalGear& g);
double span_virtual_teeth(const HelicalGear& g);
bool too_few_teeth(const HelicalGear& g);
double least_shift(const HelicalGear& g);  // (14 − zn)/17, zn = z / cos³β

// Span in the normal plane: two parallel anvils that touch the outer flanks
// of k teeth each along a line of the helicoid. k by the standard rule: the
// anvils touch, on the caliper's axis, the circle d + 2x·mn, at least 1.
int span_teeth(const HelicalGear& g);
double span(const HelicalGear& g, int k);  // Wk = mn·(cos αn·(π·(k − 0.5) + z·inv αt) + 2x·sin αn)
// The circle the anvils touch on the caliper's axis: √(db² + (Wk·cos βb)²).
double span_contact_diameter(const HelicalGear& g, int k);
// The anvils touch k teeth Wk·sin βb apart along the axis; the face must hold
// that and the room the anvils take beyond it.
inline constexpr double kSpanFaceMargin = 5.0;  // mm
double span_least_face(const HelicalGear& g, int k);  // Wk·sin βb + kSpanFaceMargin; 0 for β = 0

// M over two balls (pins for a spur gear) of diameter dp, each touching both
// flanks of a space on the helicoids; for odd z the balls stand in one
// transverse plane, in the spaces nearest to opposite.
double ball_dimension(const HelicalGear& g, double dp);

// The normal module a span or a dimension over balls came from, β known;
// 0 when none is positive.
double normal_module_from_span(double wk, int k, double z, double x, double beta);
double normal_module_from_balls(double mb, double dp, double z, double x, double beta);

// What a helical gear is checked by: the spur gear's inspection in the
// transverse section (s and sa are st and sat, mp is over balls), the
// span's and the balls' verdicts (gear/measurement.hpp) with the face width
// the anvils need, and the normal thicknesses.
struct HelicalInspection : Inspection {
  double sn = 0, san = 0;
};
// dp 0: kPinPerModule·mn; k 0: the standard rule where that k can be
// measured, else the middle of those that can.
HelicalInspection inspect(const HelicalGear& g, double dp = 0, int k = 0);

// Why two gears cannot run together on parallel axes.
enum class Misfit {
  none,
  modules,       // normal modules differ
  helix_angles,  // β differs
  hands,         // helical gears of one hand: external gears need opposite hands
};
Misfit misfit(const HelicalGear& g1, const HelicalGear& g2);

// Two external gears in mesh without backlash, by the spur pair's rules in
// the transverse section: alpha_w is the working transverse pressure angle,
// y and k are in mn, the tips shortened by default, eps_a of the tips the
// pair has, interference against each gear's usable involute. A misfit
// leaves every number NaN and the assembly unsound.
struct HelicalMesh : Mesh {
  Misfit misfit = Misfit::none;
  // How the cutter makes each gear with the tip it has in the pair (gear/
  // cutting.hpp); none with a misfit.
  std::optional<Cut> cut_1, cut_2;
  double eps_b = 0;  // overlap ratio b·sin β / (π·mn), b the narrower face
  double eps_g = 0;  // total contact ratio eps_a + eps_b
};
HelicalMesh mesh(const HelicalGear& g1, const HelicalGear& g2, Tips tips = Tips::shortened);

// k at the working centre distance aw; 0 without a shift sum.
double tip_shortening(const HelicalGear& g1, const HelicalGear& g2, double aw);

// The pair's gear with its tip shortened as the pair asks.
HelicalGear shortened(const HelicalGear& g, const HelicalMesh& m);

}  // namespace ratolin
