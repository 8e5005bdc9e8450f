#include "gear/teeth.hpp"

#include <cmath>

#include "gear/numbers.hpp"
#include "gear/worded.hpp"
#include "gear/solve.hpp"

namespace ratolin {

std::string gear_shape(double m, int z, double x, Point centre, double tooth_angle, GearShape& out, CurveForm form) {
  return gear_shape(m, z, x, gear_circles(m, z, x).ra, centre, tooth_angle, out, form);
}

std::string gear_shape(double m, int z, double x, double ra, Point centre, double tooth_angle, GearShape& out,
                       CurveForm form) {
  out = {};
  if (std::string why = half_tooth(m, z, x, ra, out.half); !why.empty()) return why;
  if (std::string why = half_tooth_curves(m, z, x, ra, form, out.curves); !why.empty()) return why;
  out.circles = gear_circles(m, z, x);
  out.circles.ra = ra;
  out.centre = centre;
  out.tooth_angle = tooth_angle;
  out.z = z;
  return {};
}

std::string shape_of(const Result& g, PairShape& out) { return shape_of(g, out, CurveForm::lines); }

std::string shape_of(const Result& g, PairShape& out, CurveForm form) {
  out = {};
  if (!g.refused.empty()) return g.refused;
  const double z = g.gear.z;
  if (!(z >= 0 && z <= 1e9 && std::floor(z) == z)) return worded("Počet zubů z = %s není celé číslo", {shown_number(z)});
  const int teeth = static_cast<int>(z);
  if (!g.mate) return gear_shape(g.gear.m, teeth, g.gear.x, {0, 0}, kPi / 2, out.first, form);

  const Gear& mate = g.mate->gear;
  const int teeth2 = static_cast<int>(mate.z);
  const Mesh& p = g.mate->mesh;
  // A pair drawn is a pair that meshes, with the tips it has.
  for (const Verdict* v : {&p.assembly, &p.tip_1, &p.tip_2, &p.clearance, &p.contact, &p.interference})
    if (v->unsound()) return v->reason;
  const double aw = p.aw;
  if (std::string why = gear_shape(g.gear.m, teeth, g.gear.x, p.da1 / 2, {0, 0}, 0, out.first, form); !why.empty())
    return why;
  if (std::string why = gear_shape(mate.m, teeth2, mate.x, p.da2 / 2, {aw, 0}, kPi + kPi / teeth2, out.second, form);
      !why.empty())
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
