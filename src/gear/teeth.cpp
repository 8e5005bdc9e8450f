#include "gear/teeth.hpp"

#include <cmath>

#include "gear/math.hpp"
#include "gear/numbers.hpp"
#include "gear/worded.hpp"
#include "gear/solve.hpp"

namespace ratolin {

std::string gear_shape(double m, int z, double x, Point centre, double tooth_angle, GearShape& out, CurveForm form) {
  return gear_shape(m, z, x, gear_circles(m, z, x).ra, centre, tooth_angle, out, form);
}

std::string gear_shape(double m, int z, double x, double ra, Point centre, double tooth_angle, GearShape& out,
                       CurveForm form) {
  return gear_shape(HelicalGear{m, double(z), x, 0}, ra, centre, tooth_angle, out, form);
}

std::string gear_shape(const HelicalGear& g, double ra, Point centre, double tooth_angle, GearShape& out,
                       CurveForm form) {
  out = {};
  const int z = static_cast<int>(g.z);
  if (std::string why = half_tooth(g, ra, out.half); !why.empty()) return why;
  if (std::string why = half_tooth_curves(g, ra, form, out.curves); !why.empty()) return why;
  out.circles = gear_circles(g);
  out.circles.ra = ra;
  out.centre = centre;
  out.tooth_angle = tooth_angle;
  out.z = z;
  return {};
}

RackShape rack_shape(double mn, double beta, double position, double pinion_tip_radius) {
  RackShape r;
  r.profile = rack_profile(mn, beta);
  const double pitch = r.profile.pitch;
  const int each_side = static_cast<int>(std::ceil(pinion_tip_radius / pitch)) + 1;
  r.teeth = 2 * each_side;
  r.from = -each_side * pitch;
  r.to = each_side * pitch;
  r.pitch_line = -position;
  r.back = r.pitch_line - r.profile.hf - 2 * mn;
  return r;
}

std::string shape_of(const Result& g, PairShape& out) { return shape_of(g, out, CurveForm::lines); }

std::string shape_of(const Result& g, PairShape& out, CurveForm form) {
  out = {};
  if (!g.refused.empty()) return g.refused;
  const double z = g.gear.z;
  if (!(z >= 0 && z <= 1e9 && std::floor(z) == z)) return worded("Počet zubů z = %s není celé číslo", {shown_number(z)});
  const int teeth = static_cast<int>(z);
  const HelicalGear& gear = g.helical;
  if (g.rack) {
    const RackMesh& p = g.rack->mesh;
    if (p.interferes) return "Interference: hlava hřebene zasahuje pod začátek evolventy kola";
    const double ra = tip_diameter(gear) / 2;
    if (std::string why = gear_shape(gear, ra, {0, 0}, -kPi / 2, out.first, form); !why.empty()) return why;
    out.with_rack = true;
    out.rack = rack_shape(gear.mn, gear.beta, p.position, ra);
    // The rack rolls on the reference circle: the pitch point under the axis,
    // the line of action through it at αt to the rack, from the base circle on.
    const double r = reference_diameter(gear) / 2, rb = out.first.circles.rb;
    const double alpha = transverse_pressure_angle(gear.beta), s = math::sin(alpha), c = math::cos(alpha);
    out.pitch_point = {0, -r};
    out.action_from = {-rb * s, -rb * c};
    const double down = out.rack.pitch_line - out.rack.profile.hf + r;  // to the root line, negative
    out.action_to = {-down * c / s, out.rack.pitch_line - out.rack.profile.hf};
    return {};
  }
  if (!g.mate) return gear_shape(gear, tip_diameter(gear) / 2, {0, 0}, kPi / 2, out.first, form);

  const HelicalGear& mate = g.mate->helical;
  const int teeth2 = static_cast<int>(mate.z);
  const Mesh& p = g.mate->mesh;
  // A pair drawn is a pair that meshes, with the tips it has.
  for (const Verdict* v : {&p.assembly, &p.tip_1, &p.tip_2, &p.clearance, &p.contact, &p.interference})
    if (v->unsound()) return v->reason;
  const double aw = p.aw;
  if (std::string why = gear_shape(gear, p.da1 / 2, {0, 0}, 0, out.first, form); !why.empty()) return why;
  if (std::string why = gear_shape(mate, p.da2 / 2, {aw, 0}, kPi + kPi / teeth2, out.second, form); !why.empty())
    return worded("Protikolo: %s", {why});
  double rb1 = out.first.circles.rb, rb2 = out.second.circles.rb;
  double cos_w = (rb1 + rb2) / aw;
  if (!(cos_w < 1)) return "Osová vzdálenost je menší než součet poloměrů základních kružnic";
  double sin_w = std::sqrt(1 - cos_w * cos_w);
  out.count = 2;
  out.aw = aw;
  out.action_from = {rb1 * cos_w, -rb1 * sin_w};
  out.action_to = {aw - rb2 * cos_w, rb2 * sin_w};
  out.pitch_point = {aw * teeth / (teeth + teeth2), 0};
  return {};
}

}  // namespace ratolin
