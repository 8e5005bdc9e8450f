// The gear engine: a request in, the solved gear out. Start here.
//
// solve() computes a spur gear of the basic rack (20°, addendum m, dedendum
// 1.25·m) as the program's form does after the same inputs were typed: the
// thirteen quantities in one pass of their formulas, the four indicators with
// the reasons they are lit, and beyond the form the inspection dimensions and
// a mate in mesh. Pure: value types in and out, no state, safe to call from
// several threads at once. What cannot be computed is refused with the reason.
//
//   Request r;                        // series A, variant 1 "z, m"
//   r.first = 20;                     // z
//   r.second = 2;                     // m
//   Result g = solve(r);              // g[Quantity::Da] == 44
//   PairShape outline;                // the teeth as the cutter makes them
//   shape_of(g, outline);
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gear/allowance.hpp"
#include "gear/backlash.hpp"
#include "gear/cutting.hpp"
#include "gear/helical.hpp"
#include "gear/identify.hpp"
#include "gear/indicators.hpp"
#include "gear/inspection.hpp"
#include "gear/machining.hpp"
#include "gear/measurement.hpp"
#include "gear/numbers.hpp"
#include "gear/quantities.hpp"
#include "gear/rack.hpp"
#include "gear/series.hpp"
#include "gear/teeth.hpp"
#include "gear/variants.hpp"

namespace ratolin {

// How the module is found when it is not entered: from a span over k teeth
// or from a dimension over two pins, with the number of teeth; or the gear
// identified from several measurements (Request::readings).
enum class Measured { none, span, pins, several };

// The module of a measured gear (a span or pins) as measured_module finds
// it: the gear's (a series module that gives the value exactly in its
// place) and the one the measurement itself gave.
struct ModuleFound {
  double m = 0, measured = 0;
};

struct Request {
  Series series = Series::a;
  int variant = 1;      // 1..7: the two quantities entered (kVariantInputs)
  double first = 0;     // the variant's first input, as typed (rounded as the form rounds it)
  double second = 0;    // its second
  double x = 0;         // profile shift coefficient, kShiftLeast..kShiftMost
  // Instead of a variant: first is z, second the span Wk over k teeth or the
  // dimension M over two pins of diameter dp; the module follows from them.
  Measured measured = Measured::none;
  int k = 0;            // teeth spanned; 0: the standard rule
  double dp = 0;        // pin diameter; 0: kPinPerModule·m
  double z2 = 0;        // the mate's teeth, of the same module; 0: no mate
  double x2 = 0;        // the mate's profile shift coefficient
  Tips tips = Tips::shortened;  // a pair's tips: shortened by k·m, or as each gear's own
  // Beyond the form: a helical gear. The helix angle in degrees, 0 ≤ β ≤
  // kMostHelixDegrees; none: the form's spur gear. With it m is the normal
  // module mn (the series apply to it), D = z·mn / cos β and Da, Df follow;
  // t, b, alfa and tb are the normal section's. β = 0 is the spur gear, with
  // its helical quantities beside it.
  std::optional<double> beta;
  Hand hand = Hand::right;  // the gear's; a mate has the other
  double face = 0;          // face width b [mm] of the gear and its mate; 0: not known
  bool rack = false;        // the mate is the basic rack (z2 then 0, x2 none)
  // A drawing's allowances [mm]: the tooth thickness's of the gear and of
  // its mate (As_ne, As_ni), the centre distance's (Aa_e, Aa_i). None: the
  // theoretical teeth, without backlash.
  std::optional<Limits> as, as2, aa;
  // Measured::several: what was measured (first is z; readings.z is taken
  // from it).
  Measurements readings{};
  // A span or pins: measured_module's answer for this very request, where
  // the caller checked it before solving (a table checked row by row before
  // any is written); none: solve finds it.
  std::optional<ModuleFound> module_found;
  // At the milling machine: form cutter, depth of cut and indexing; the
  // index plates' hole circles and the change gears (empty: the usual ones).
  bool machining = false;
  std::vector<int> circles, change_gears;
};

inline constexpr double kMostHelixDegrees = 45;

// One reason why an indicator is lit and what to do about it, or a warning
// of what holds but only just.
struct Finding {
  std::optional<Indicator> indicator;  // the one it lights; none: a warning, which lights none
  bool with_quantities;  // said with the thirteen; otherwise with the checks beyond them
  std::string text;      // one line, Czech (UTF-8)
};

// The mate of a pair and the mesh of the two. The mate is made and measured
// with the tip the pair gives it (mesh.da2).
struct Mate {
  Gear gear;
  HelicalGear helical;  // the mate as cut: the gear's β, the other hand, the face width
  HelicalInspection inspection;
  Cut cut;
  SpanRange spans;
  PinRange pins;
  HelicalMesh mesh;
  std::optional<AllowedInspection> allowed;  // with the request's as2
  // With any allowance: the pair's at its working centre distance aw.
  std::optional<Backlash> backlash;
};

// What a helical gear has beyond a spur gear's quantities (angles in degrees).
struct Helix {
  double beta, beta_b, alpha_t;  // helix angle, on the base cylinder; transverse pressure angle
  double mt;                     // transverse module
  double zn;                     // virtual teeth z / cos³β
  double lead;                   // pz = π·d / tan β; infinite for β = 0
};

// A pinion and the basic rack in mesh.
struct RackMate {
  Rack rack;        // the pinion's rack: its β, the other hand, the face width
  BasicRack basic;  // the rack as a part
  RackMesh mesh;
};

struct Result {
  std::string refused;  // why the request gives no gear (UTF-8); when set, nothing below holds

  Values values{};                          // by index_of(Quantity)
  std::array<bool, kQuantities> entered{};  // which of them were given
  Lit lit{};                                // by index_of(Indicator), the gear judged whole
  Lit form_lit{};                           // as the program's form lights them, by the thirteen alone
  std::vector<Finding> findings;            // in the order they are said
  // A computed module out of its series: the series values next to it
  // (neither, where the module was entered or is a series value).
  std::optional<double> below, above;

  // The gear (m, z and x of the thirteen) as made and measured: with its own
  // tip Da, or in a pair with the tip the pair gives it (mate->mesh.da1).
  Gear gear{};
  HelicalGear helical{};  // the gear as cut: mn, z, x, β (radians), hand, face; β = 0 for a spur gear
  HelicalInspection inspection{};
  // The least x that clears "Nutná korekce" for these teeth (a helical
  // gear's: for its virtual teeth), as the advice gives it: four decimals,
  // rounded up.
  double least_x = 0;
  Cut cut{};
  SpanRange spans{};
  PinRange pins{};
  std::optional<Mate> mate;
  std::optional<Helix> helix;  // with Request::beta
  std::optional<RackMate> rack;
  std::optional<AllowedInspection> allowed;  // with the request's as
  // Measured::several: what the measurements say, the best candidate the
  // gear above; one span or pins: only the advice to measure a second span.
  std::optional<Identification> identification;
  std::optional<Machining> machining;

  double operator[](Quantity q) const { return values[index_of(q)]; }
  bool is_lit(Indicator i) const { return lit[index_of(i)]; }
  // Nothing "Nesmyslný výsledek": a gear that can be made and meshed.
  bool sound() const { return refused.empty() && !is_lit(Indicator::bv); }
};

Result solve(const Request& r);

// What a drawing's table shows whether allowances were asked or not: the
// limits within them, else the theoretical tooth's own; the mate's backlash,
// else the theoretical pair's (none). The result must hold a gear (a mate).
AllowedInspection limits_shown(const Result& g);
Backlash backlash_shown(const Result& g);

// Whether the request asks more than the program's form does: a profile
// shift, a pin, tooth thickness allowances, a mate, a helix or a rack.
bool asks_beyond_form(const Request& r);

// The solved gear's outline as the rack cutter makes it (gear/teeth.hpp),
// with its mate's when it has one, meshed at the working centre distance; a
// single gear about the origin, a tooth pointing up. Empty when made, else
// why not (UTF-8). Its sides also in the curves of the form given.
std::string shape_of(const Result& g, PairShape& out);
std::string shape_of(const Result& g, PairShape& out, CurveForm form);

// The module of a measured gear (Request::measured), or why there is none;
// a series module that gives exactly the measured value is the gear's module,
// whatever the last bit of the division.
std::string measured_module(const Request& r, double* m);
std::string measured_module(const Request& r, ModuleFound& out);  // with the module the measurement gave

}  // namespace ratolin
