#include "gear/solve.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "gear/constants.hpp"
#include "gear/formulas.hpp"
#include "gear/math.hpp"
#include "gear/numbers.hpp"
#include "gear/typed.hpp"
#include "gear/worded.hpp"

namespace ratolin {

namespace {

bool within(double v, double least, double most) { return v >= least && v <= most; }
bool whole(double v) { return std::floor(v) == v; }

constexpr double kMostFace = 10000;  // mm: a face width, whatever the gear

double radians(double degrees) { return degrees * kPi / 180; }
double degrees(double radians) { return radians * 180 / kPi; }

// A value the form's field could hold: typed digits, at most its largest,
// and a number of teeth whole.
std::string field_refusal(const std::string& name, bool teeth, double v) {
  if (!within(v, 0.0, kFieldMax))
    return worded("%s=%s: hodnota musí být od 0 do %s", {name, shown_number(v), shown_number(kFieldMax)});
  if (teeth && !whole(round_as_typed(v))) return worded("%s=%s: Hodnota musí být celé číslo", {name, shown_number(v)});
  return {};
}

// Allowances that are no limits: not numbers, or the upper below the lower.
std::string limits_refusal(const char* name, const char* upper, const char* lower, const std::optional<Limits>& l) {
  if (!l) return {};
  if (!std::isfinite(l->upper) || !std::isfinite(l->lower)) return worded("%s: úchylka není číslo", {name});
  if (l->upper < l->lower)
    return worded("%s: horní úchylka %s = %s je menší než dolní %s = %s",
                  {name, upper, shown_number(l->upper), lower, shown_number(l->lower)});
  // A tenth of the largest module: far beyond any drawing's, and a tooth still.
  if (std::abs(l->upper) > 100 || std::abs(l->lower) > 100) return worded("%s: úchylka smí být nejvýše 100 mm", {name});
  return {};
}

std::string allowance_refusal(const Request& r) {
  if (std::string why = limits_refusal("As", "As_ne", "As_ni", r.as); !why.empty()) return why;
  if (std::string why = limits_refusal("As2", "As2_ne", "As2_ni", r.as2); !why.empty()) return why;
  if (std::string why = limits_refusal("Aa", "Aa_e", "Aa_i", r.aa); !why.empty()) return why;
  if ((r.as2 || r.aa) && r.z2 == 0)
    return "Úchylky protikola As2 a osové vzdálenosti Aa patří soukolí: zadejte i protikolo z2";
  return {};
}

// What the request asks that the form and the rack could not give.
std::string request_refusal(const Request& r) {
  if (r.series != Series::a && r.series != Series::b && r.series != Series::own)
    return "Neznámá řada modulů";
  if (!within(r.x, kShiftLeast, kShiftMost))
    return worded("x=%s: posunutí profilu x musí být od -1 do 2", {shown_number(r.x)});
  if (r.z2 != 0) {
    if (std::string why = field_refusal("z2", true, r.z2); !why.empty()) return why;
    if (!within(r.x2, kShiftLeast, kShiftMost))
      return worded("x2=%s: posunutí profilu x2 musí být od -1 do 2", {shown_number(r.x2)});
  }
  if (r.beta && !within(*r.beta, 0, kMostHelixDegrees))
    return worded("beta=%s: úhel sklonu zubů beta musí být od 0 do %s°",
                  {shown_number(*r.beta), shown_number(kMostHelixDegrees)});
  if (!within(r.face, 0, kMostFace))
    return worded("bw=%s: šířka ozubení bw musí být kladná, nejvýše %s mm",
                  {shown_number(r.face), shown_number(kMostFace)});
  if (r.rack && (r.z2 != 0 || r.x2 != 0))
    return "Hřeben je protikolem sám: nemá počet zubů z2 ani posunutí x2 (jeho polohu dává posunutí x kola)";
  // The workshop's allowances, backlash, milling and identification are a spur pair's.
  if (((r.beta && *r.beta != 0) || r.rack) &&
      (r.as || r.as2 || r.aa || r.machining || r.measured == Measured::several))
    return "Úchylky, boční vůle, frézování a určení kola z více měření jsou jen pro přímé zuby a soukolí dvou kol, "
           "ne pro šikmé zuby (beta) ani hřeben";
  if (!(r.dp >= 0)) return worded("dp=%s: průměr válečku dp musí být kladný", {entered_number(r.dp)});
  if (r.k < 0) return worded("k=%s: počet měřených zubů k je celé číslo, nejméně 1", {std::to_string(r.k)});
  if (std::string why = allowance_refusal(r); !why.empty()) return why;
  for (const std::vector<int>* list : {&r.circles, &r.change_gears})
    for (int n : *list)
      if (n < 1) return "Počet děr kruhu i zubů výměnného kola musí být kladný";
  if (r.measured == Measured::several && r.x != 0)
    return worded("x=%s: kolu určovanému z měření se posunutí profilu nezadává, určí ho Da nebo Df",
                  {shown_number(r.x)});
  if (r.measured != Measured::none) return field_refusal("z", true, r.first);
  if (r.variant < 1 || r.variant > kVariants) return "Varianta musí být 1 až 7";
  const Variant& v = kVariantInputs[r.variant - 1];
  for (auto [q, value] : {std::pair{v.first, r.first}, std::pair{v.second, r.second}}) {
    if (std::string why = field_refusal(name_of(q), q == Quantity::z, value); !why.empty()) return why;
    if (q == Quantity::m)
      if (std::string why = series_refusal(r.series, round_as_typed(value)); !why.empty()) return why;
  }
  return {};
}

// The least shift at four decimals that is not too few teeth (of a helical
// gear: for its virtual teeth).
double least_shift_shown(const HelicalGear& g) {
  auto at = [&](double shift) {
    HelicalGear h = g;
    h.x = shown_value(shift);
    return h;
  };
  double x = std::ceil(least_shift(g) * 10000) / 10000;
  while (too_few_teeth(at(x))) x += 0.0001;
  return at(x).x;
}

void add(Result& g, std::optional<Indicator> i, bool with_quantities, std::string text) {
  g.findings.push_back({i, with_quantities, std::move(text)});
}

// The limits of an inspection with the allowances as, over the same k and
// pins; what cannot be measured on the gear cannot on its limits either.
// why: the allowances leave no tooth, or the pins fall through; then there
// are no limits.
AllowedInspection allowed_of(const Gear& gear, Limits as, const Inspection& in, std::string& why) {
  AllowedInspection a;
  why = allowed_inspection(gear, as, a, in.dp, in.k);
  const bool pins_fall = std::isnan(a.mp.upper) || std::isnan(a.mp.lower);
  if (!why.empty() && !pins_fall) {  // no tooth: no limits, only the reason
    a.k = in.k;
    a.dp = in.dp;
    a.s = a.wk = a.mp = {NAN, NAN};
  }
  if (std::isnan(in.wk)) a.wk = {NAN, NAN};
  if (std::isnan(in.mp) || pins_fall) a.mp = {NAN, NAN};
  return a;
}

// A value of the checks beyond the form; "-" where it has none.
std::string check_text(double v) { return std::isfinite(v) ? shown_number(v) : "-"; }

// Beyond the thirteen: the gear as the cutter makes it, its mate and the
// mesh, and what they light. A gear that cannot be made or a pair that
// cannot mesh is no sound result; what holds only just is a warning.
// x: the request's, or the identified gear's; id: what the measurements
// said of it.
void check_beyond(const Request& r, double x, const Identification* id, Result& g) {
  const double beta = r.beta ? radians(*r.beta) : 0.0;
  g.gear = Gear{g[Quantity::m], g[Quantity::z], x};
  g.helical = HelicalGear{g.gear.m, g.gear.z, x, beta, r.hand, r.face};
  if (r.beta) {
    const HelicalGear& h = g.helical;
    g.helix = Helix{*r.beta, degrees(base_helix_angle(beta)), degrees(transverse_pressure_angle(beta)),
                    transverse_module(h), virtual_teeth(h), lead(h)};
  }
  double da = tip_diameter(g.helical);
  if (r.z2 != 0) {
    Mate mate{};
    mate.gear = Gear{g.gear.m, r.z2, r.x2};
    mate.helical = HelicalGear{g.gear.m, r.z2, r.x2, beta, opposite(r.hand), r.face};
    mate.mesh = mesh(g.helical, mate.helical, r.tips);
    da = mate.mesh.da1;
    g.mate = std::move(mate);
  }
  // A pair's mesh has judged both gears' cuts on their tips already.
  Measurable own = g.mate && g.mate->mesh.cut_1 ? measurable(g.helical, *g.mate->mesh.cut_1, r.dp, r.k, da)
                                                : measurable(g.helical, r.dp, r.k, da);
  g.cut = std::move(own.cut);
  g.inspection = std::move(own.inspection);
  g.spans = std::move(own.spans);
  g.pins = std::move(own.pins);
  g.least_x = least_shift_shown(g.helical);
  // The allowances are a spur gear's (refused with a helix or a rack).
  std::string too_thin;
  if (r.as) g.allowed = allowed_of(g.gear, *r.as, g.inspection, too_thin);
  std::string mate_too_thin, pair_apart;
  if (g.mate) {
    Mate& mate = *g.mate;
    Measurable theirs = mate.mesh.cut_2 ? measurable(mate.helical, *mate.mesh.cut_2, g.inspection.dp, 0, mate.mesh.da2)
                                        : measurable(mate.helical, g.inspection.dp, 0, mate.mesh.da2);
    mate.cut = std::move(theirs.cut);
    mate.inspection = std::move(theirs.inspection);
    mate.spans = std::move(theirs.spans);
    mate.pins = std::move(theirs.pins);
    if (r.as2) mate.allowed = allowed_of(mate.gear, *r.as2, mate.inspection, mate_too_thin);
    // Made to the drawing's aw, as the mesh without backlash has it.
    if ((r.as || r.as2 || r.aa) && std::isfinite(mate.mesh.aw)) {
      Backlash b;
      pair_apart = backlash(g.gear, r.as.value_or(Limits{}), mate.gear, r.as2.value_or(Limits{}), mate.mesh.aw,
                            r.aa.value_or(Limits{}), b);
      if (pair_apart.empty()) mate.backlash = b;
    }
  }
  if (r.rack) {
    RackMate rack{rack_for(g.helical), basic_rack(g.gear.m, beta), {}};
    rack.mesh = rack_mesh(g.helical, rack.rack);
    g.rack = rack;
  }
  if (r.machining)
    g.machining = machining_of(g.gear.m, g.gear.z, r.as ? &*r.as : nullptr, r.circles, r.change_gears);

  // Too few teeth for this x: the shifts that clear it and keep a tooth.
  if (g.is_lit(Indicator::bz) && !g.cut.shift.sound()) add(g, Indicator::bz, true, g.cut.shift.reason);
  if (const double z = round_as_typed(g.gear.z); g.is_lit(Indicator::bz) && std::floor(z) != z)
    add(g, Indicator::bz, true, worded("Počet zubů z = %s není celé číslo", {shown_number(z)}));
  // A z computed from other inputs meshes only when whole, as the program's
  // window lets a mate be given for any variant.
  if (const double z = round_as_typed(g.gear.z); (g.mate || g.rack) && std::floor(z) != z)
    add(g, Indicator::bv, false, worded("Soukolí potřebuje celý počet zubů kola, z = %s", {shown_number(z)}));

  std::vector<const Verdict*> verdicts = {&g.cut.made, &g.cut.tip};
  if (g.mate && g.gear.m > 0) {  // without a module the pair has no geometry to judge
    const Mesh& m = g.mate->mesh;
    verdicts.insert(verdicts.end(), {&m.tip_2, &m.assembly, &m.clearance, &m.contact, &m.interference});
  }
  verdicts.push_back(&g.pins.verdict);
  for (const Verdict* v : verdicts) {
    if (v->unsound() && v != &g.pins.verdict) add(g, Indicator::bv, false, v->reason);
    else if (v->level == Soundness::warning) add(g, std::nullopt, false, v->reason);
  }
  // The anvils of a helical gear's span need the face to stand on: said
  // beside the span's own reason, as it holds for the whole gear.
  auto face_note = [&](const Verdict& v, bool of_mate) {
    if (beta != 0 && v.reason.rfind("Šířka ozubení", 0) == 0)
      add(g, std::nullopt, false, of_mate ? worded("Protikolo: %s", {v.reason}) : v.reason);
  };
  face_note(g.inspection.wk_verdict, false);
  if (g.mate) face_note(g.mate->inspection.wk_verdict, true);
  if (g.mate && g.mate->backlash && g.mate->backlash->jams)
    add(g, Indicator::bv, false,
        worded("Soukolí se zasekne: nejmenší boční vůle jn = %s mm (nejtlustší zuby při nejkratší osové "
               "vzdálenosti) není kladná",
               {check_text(g.mate->backlash->jn_least)}));
  if (g.rack) {
    const RackMesh& m = g.rack->mesh;
    const double ratio = beta == 0 ? m.eps_a : m.eps_g;
    if (!(ratio >= kLeastContactRatio))
      add(g, Indicator::bv, false,
          worded(beta == 0 ? "Součinitel záběru eps_a = %s je menší než 1.1: kolo a hřeben nezabírají plynule"
                           : "Celkový součinitel záběru eps_g = %s je menší než 1.1: kolo a hřeben nezabírají plynule",
                 {check_text(ratio)}));
    if (m.interferes) add(g, Indicator::bv, false, "Interference: hlava hřebene zasahuje pod začátek evolventy kola");
  }
  if (!too_thin.empty()) add(g, Indicator::bv, false, worded("Úchylky tloušťky zubu As: %s", {too_thin}));
  if (id != nullptr && !id->candidates.empty() && !(id->candidates.front().misfit <= kMostMisfit))
    add(g, Indicator::bv, false,
        worded("Měření si neodpovídají: i nejlépe odpovídající kolo se od nich liší o %s nejistot měření (nejvýše "
               "%s); změřte znovu",
               {check_text(id->candidates.front().misfit), shown_number(kMostMisfit)}));
  if (!mate_too_thin.empty())
    add(g, Indicator::bv, false, worded("Úchylky tloušťky zubu protikola As2: %s", {mate_too_thin}));
  // Allowances that leave no pair to assemble (the teeth bind at Aa_i).
  if (!pair_apart.empty() && too_thin.empty() && mate_too_thin.empty() && g.gear.m > 0 && g.gear.z >= 1)
    add(g, Indicator::bv, false, worded("Soukolí nelze sestavit: %s", {pair_apart}));
  for (const Finding& f : g.findings)
    if (f.indicator == Indicator::bv) g.lit[index_of(Indicator::bv)] = true;
}

// The gear's measurements identified; empty, or why they say no module.
std::string identified(const Request& r, Identification& id) {
  Measurements in = r.readings;
  in.z = round_as_typed(r.first);
  if (std::string why = identify(in, series_values(Series::a), series_values(Series::b), id); !why.empty())
    return why;
  if (id.needs_second_span)
    return "Z jednoho rozměru přes zuby nebo válečky a z průměrů nelze modul oddělit od posunutí a ztenčení zubu: "
           "změřte i rozměr přes k + 1 zubů (Wk2)";
  if (id.candidates.empty())
    return "Měřením neodpovídá žádný modul řady A ani B ani diametrální rozteč s posunutím profilu od -1 do 2";
  return {};
}

// One span or the pins alone: the module of x as given, and the advice that
// a second span tells more. One flank measured fixes one thickness and
// nothing tells modules apart; at_zero_shift: the module of x = 0 where the
// caller has it already (the pins' solve is the dear part of the row).
std::optional<Identification> one_reading(const Request& r, std::optional<double> at_zero_shift) {
  Measurements in;
  in.z = round_as_typed(r.first);
  if (r.measured == Measured::span) in.k = r.k, in.wk = r.second;
  else in.dp = r.dp, in.mp = r.second;
  if (!measurements_refusal(in).empty()) return std::nullopt;
  Identification id;
  id.needs_second_span = true;
  id.module_at_zero_shift = at_zero_shift                    ? *at_zero_shift
                            : r.measured == Measured::span ? module_from_span(in.wk, in.k, in.z, 0)
                                                           : module_from_pins(in.mp, in.dp, in.z, 0);
  // A span off the series at x = 0: also the workshop's reading, a series
  // module and its tooth worn thin. (Pins alone keep their one solve a row:
  // their fit would be a solve for each module tried.)
  std::span<const double> table = series_values(r.series);
  const double m0 = round_as_typed(id.module_at_zero_shift);
  if (r.measured == Measured::span && r.x == 0 && !table.empty() &&
      !in_series(table.data(), static_cast<int>(table.size()), m0))
    if (auto worn = worn_reading(in, id.module_at_zero_shift, series_values(Series::a), series_values(Series::b)))
      id.candidates.push_back(*worn);
  return id;
}

// The module of a measured gear, and the module the measurement gave before
// a series module that gives it exactly took its place.
std::string module_measured(const Request& r, double* m, double* found_m) {
  if (r.measured == Measured::several) {
    Identification id;
    if (std::string why = identified(r, id); !why.empty()) return why;
    *m = *found_m = id.candidates.front().m;
    return {};
  }
  const double z = round_as_typed(r.first);
  if (r.measured == Measured::span) {
    if (r.k < 1) return worded("k=%s: počet měřených zubů k je celé číslo, nejméně 1", {std::to_string(r.k)});
    if (r.k >= z)
      return worded("k=%s: měří se přes méně zubů, než jich kolo má (z=%s)", {shown_number(r.k), shown_number(z)});
  } else if (!(r.dp > 0)) {
    return worded("dp=%s: průměr válečku dp musí být kladný", {entered_number(r.dp)});
  }
  const double beta = r.beta ? radians(*r.beta) : 0.0;
  auto measure = [&](double module) {
    HelicalGear g{module, z, r.x, beta};
    return r.measured == Measured::span ? span(g, r.k) : ball_dimension(g, r.dp);
  };
  const Identified found = r.measured == Measured::span
                               ? identify_from_span(r.second, r.k, z, r.x, kFieldMax, beta)
                               : identify_from_pins(r.second, r.dp, z, r.x, kFieldMax, beta);
  if (found.m == 0) {
    if (r.measured == Measured::span)
      return worded("Wk=%s: z rozměru přes zuby (k=%s) nevychází kladný modul",
                    {entered_number(r.second), shown_number(r.k)});
    return worded(beta == 0 ? "M=%s: z rozměru přes válečky dp=%s nevychází kladný modul"
                            : "M=%s: z rozměru přes kuličky dp=%s nevychází kladný modul",
                  {entered_number(r.second), entered_number(r.dp)});
  }
  // A span or pins that could not have touched such a gear, or a module
  // larger than the form takes.
  if (!found.verdict.sound()) return found.verdict.reason;
  std::span<const double> table = series_values(r.series);
  double module = found.m;
  NearestModules n = nearest_modules(table.data(), static_cast<int>(table.size()), module);
  for (const double* member : {n.below, n.above})
    if (member != nullptr && measure(*member) == r.second) module = *member;
  *m = module;
  *found_m = found.m;
  return {};
}

}  // namespace

std::string measured_module(const Request& r, double* m) {
  double found = 0;
  return module_measured(r, m, &found);
}

std::string measured_module(const Request& r, ModuleFound& out) { return module_measured(r, &out.m, &out.measured); }

AllowedInspection limits_shown(const Result& g) {
  if (g.allowed) return *g.allowed;
  AllowedInspection a;
  allowed_inspection(g.gear, Limits{}, a, g.inspection.dp, g.inspection.k);
  return a;
}

Backlash backlash_shown(const Result& g) {
  Backlash b{};
  if (!g.mate) return b;
  if (g.mate->backlash) return *g.mate->backlash;
  backlash(g.gear, Limits{}, g.mate->gear, Limits{}, g.mate->mesh.aw, Limits{}, b);
  return b;
}

bool asks_beyond_form(const Request& r) {
  return r.x != 0 || r.dp != 0 || r.as || r.as2 || r.aa || r.z2 != 0 || r.beta || r.rack;
}

Result solve(const Request& r) {
  Result g;
  if (std::string why = request_refusal(r); !why.empty()) {
    g.refused = why;
    return g;
  }
  double x = r.x;
  std::optional<Identification> id;
  double m = 0;
  if (r.measured == Measured::several) {
    id.emplace();
    if (std::string why = identified(r, *id); !why.empty()) {
      g.refused = why;
      return g;
    }
    const Candidate& best = id->candidates.front();
    m = best.m;
    x = best.x;
  } else if (r.measured != Measured::none) {
    double found = 0;
    if (r.module_found) {
      m = r.module_found->m;
      found = r.module_found->measured;
    } else if (std::string why = module_measured(r, &m, &found); !why.empty()) {
      g.refused = why;
      return g;
    }
    if (!r.beta) id = one_reading(r, r.x == 0 ? std::optional<double>(found) : std::nullopt);
  }
  ValueTable t(x, r.beta ? math::cos(radians(*r.beta)) : 1.0);
  if (r.measured != Measured::none) {
    t[Quantity::z] = {round_as_typed(r.first), true};
    t[Quantity::m] = {m, true};
  } else {
    const Variant& v = kVariantInputs[r.variant - 1];
    t[v.first] = {round_as_typed(r.first), true};
    t[v.second] = {round_as_typed(r.second), true};
  }
  t.recalculate();
  for (std::size_t i = 0; i < kQuantities; ++i) {
    g.values[i] = t[static_cast<Quantity>(i)].value;
    g.entered[i] = t[static_cast<Quantity>(i)].input;
  }
  g.lit = decide_indicators(g.values, r.series, x, r.beta ? radians(*r.beta) : 0.0);
  g.form_lit = g.lit;

  const bool module_computed = r.measured != Measured::none || r.variant >= kFirstWithoutModule;
  std::span<const double> table = series_values(r.series);
  if (module_computed && !table.empty() && g.is_lit(Indicator::bm)) {
    // Judged as bm judged it, so a module that rounds to a series value is never its own neighbour.
    NearestModules n = nearest_modules(table.data(), static_cast<int>(table.size()), round_as_typed(g[Quantity::m]));
    if (n.below != nullptr) g.below = *n.below;
    if (n.above != nullptr) g.above = *n.above;
  }
  check_beyond(r, x, r.measured == Measured::several ? &*id : nullptr, g);
  g.identification = std::move(id);
  return g;
}

}  // namespace ratolin
