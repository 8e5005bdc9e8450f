#include "format/columns.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "gear/constants.hpp"
#include "gear/numbers.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"

namespace ratolin::format {

namespace {

template <Quantity Q>
double quantity(const Result& g) {
  return g[Q];
}
template <Quantity Q>
bool entered(const Sheet&, const Request&, const Result& g) {
  return g.entered[index_of(Q)];
}

constexpr Column form_column(std::size_t i, double (*value)(const Result&), bool (*given)(const Sheet&, const Request&, const Result&)) {
  return {kQuantityNames[i].name, kQuantityNames[i].caption, kQuantityNames[i].unit, Part::form, value, given};
}

template <std::size_t... I>
constexpr std::array<Column, sizeof...(I)> form_columns(std::index_sequence<I...>) {
  return {form_column(I, quantity<static_cast<Quantity>(I)>, entered<static_cast<Quantity>(I)>)...};
}

bool never(const Sheet&, const Request&, const Result&) { return false; }
bool span_measured(const Sheet&, const Request& r, const Result&) { return r.measured == Measured::span; }
bool pins_measured(const Sheet&, const Request& r, const Result&) { return r.measured == Measured::pins; }
bool pin_given(const Sheet&, const Request& r, const Result&) { return r.dp > 0; }
bool shift_given(const Sheet& s, const Request&, const Result&) { return s.shift_given; }
bool mate_given(const Sheet&, const Request&, const Result&) { return true; }
bool mate_shift_given(const Sheet& s, const Request&, const Result&) { return s.mate_shift_given; }

bool helix_given(const Sheet&, const Request& r, const Result&) { return r.beta.has_value(); }
bool face_given(const Sheet&, const Request& r, const Result&) { return r.face != 0; }
bool hand_given(const Sheet& s, const Request&, const Result&) { return s.hand_given; }

const Mate& mate(const Result& g) { return *g.mate; }
const Helix& helix(const Result& g) { return *g.helix; }
const RackMate& rack(const Result& g) { return *g.rack; }
double degrees(double radians) { return radians * 180.0 / kPi; }
double face(const Result& g) { return g.helical.b > 0 ? g.helical.b : NAN; }
std::string hand_word(const Result& g) { return g.helical.hand == Hand::right ? "right" : "left"; }
double count(int n) { return n > 0 ? double(n) : NAN; }

// A helical gear is measured over balls, not pins: its M are the Mb.
bool over_balls(const Result& g) { return g.helical.beta != 0; }
double over_pins(const Result& g, const HelicalInspection& i) { return over_balls(g) ? NAN : i.mp; }
// The dimension over the set's pin (ball).
double over_chosen(const Result& g) { return g.pins.mp; }

// Why a value is missing: the verdict that took it.
std::string made_why(const Result& g) { return g.cut.made.reason; }
std::string span_why(const Result& g) { return g.inspection.wk_verdict.reason; }
std::string pin_why(const Result& g) {
  return over_balls(g) ? "šikmé zuby se měří přes kuličky: Mb" : g.inspection.mp_verdict.reason;
}
std::string ball_why(const Result& g) { return g.inspection.mp_verdict.reason; }
std::string spans_why(const Result& g) { return g.spans.verdict.reason; }
std::string pins_why(const Result& g) { return g.pins.verdict.reason; }
std::string chosen_pin_why(const Result& g) {
  return over_balls(g) ? "šikmé zuby se měří přes kuličky: Mb_std" : g.pins.verdict.reason;
}
std::string largest_pin_why(const Result& g) {
  if (!std::isnan(g.pins.most)) return over_balls(g) ? "bez horní meze: boků se dotkne i každá větší kulička"
                                                     : "bez horní meze: boků se dotkne i každý větší váleček";
  return g.pins.verdict.reason;
}
std::string face_why(const Result&) { return "šířka ozubení není zadána (bw=)"; }
std::string lead_why(const Result&) { return "přímé zuby (beta = 0) nemají šroubovici"; }
std::string mate_span_why(const Result& g) { return mate(g).inspection.wk_verdict.reason; }
std::string mate_pin_why(const Result& g) {
  return over_balls(g) ? "šikmé zuby se měří přes kuličky: Mb2" : mate(g).inspection.mp_verdict.reason;
}
std::string mate_ball_why(const Result& g) { return mate(g).inspection.mp_verdict.reason; }
std::string mesh_why(const Result& g) {
  const Mesh& m = mate(g).mesh;
  return m.assembly.unsound() ? m.assembly.reason : m.contact.reason;
}
std::string mate_made_why(const Result& g) { return mate(g).cut.made.reason; }

// Where the pair's shift sum asks for shorter tips.
const char* tips_note(const Request& r, const Result& g) {
  if (!(mate(g).mesh.k > 0)) return "";
  return r.tips == Tips::full ? ", nezkrácený (tips=full)" : ", zkrácený o 2·k_tip·m";
}

constexpr auto kFormColumns = form_columns(std::make_index_sequence<kQuantities>{});

// A column that says why it may have no value (under its own key in csv
// and json where key is given), is noted in the text, or rounds inwards.
Column why(Column c, std::string (*reason)(const Result&), const char* key = nullptr) {
  c.why = reason;
  c.why_key = key;
  return c;
}
Column noted(Column c, const char* (*note)(const Request&, const Result&)) {
  c.note = note;
  return c;
}
Column rounded(Column c, Rounding r) {
  c.rounding = r;
  return c;
}

// Beyond the form: the gear's checks, then the pair's.
const Column kBeyond[] = {
    {"db", "Průměr základní kružnice", "mm", Part::checks, [](const Result& g) { return g.inspection.db; }, never},
    why({"dFf", "Průměr, kde začíná evolventa (tvarová kružnice paty)", "mm", Part::checks,
         [](const Result& g) { return g.cut.form_diameter; }, never},
        made_why),
    {"s", "Tloušťka zubu na roztečné kružnici", "mm", Part::checks, [](const Result& g) { return g.inspection.s; },
     never},
    why({"sa", "Tloušťka zubu na hlavové kružnici", "mm", Part::checks, [](const Result& g) { return g.inspection.sa; },
         never},
        made_why),
    {"k", "Počet měřených zubů", "1", Part::checks, [](const Result& g) { return double(g.inspection.k); },
     span_measured},
    why({"k_min", "Nejmenší měřitelný počet zubů k", "1", Part::checks,
         [](const Result& g) { return count(g.spans.least); }, never},
        spans_why),
    why({"k_max", "Největší měřitelný počet zubů k", "1", Part::checks,
         [](const Result& g) { return count(g.spans.most); }, never},
        spans_why),
    why({"Wk", "Rozměr přes zuby W#", "mm", Part::checks, [](const Result& g) { return g.inspection.wk; },
         span_measured},
        span_why, "Wk_why"),
    {"dp", "Průměr měřicích válečků", "mm", Part::checks, [](const Result& g) { return g.inspection.dp; }, pin_given},
    why({"M", "Rozměr přes válečky", "mm", Part::checks, [](const Result& g) { return over_pins(g, g.inspection); },
         pins_measured},
        pin_why, "M_why"),
    rounded(why({"dp_min", "Nejmenší použitelný průměr válečků", "mm", Part::checks,
                 [](const Result& g) { return g.pins.least; }, never},
                pins_why),
            Rounding::up),
    rounded(why({"dp_max", "Největší použitelný průměr válečků", "mm", Part::checks,
                 [](const Result& g) { return g.pins.most; }, never},
                largest_pin_why),
            Rounding::down),
    why({"dp_std", "Váleček zvolený ze sady kalibrů (DIN 2269)", "mm", Part::checks,
         [](const Result& g) { return g.pins.dp; }, never},
        pins_why),
    why({"M_std", "Rozměr přes válečky dp_std", "mm", Part::checks,
         [](const Result& g) { return over_balls(g) ? NAN : over_chosen(g); }, never},
        chosen_pin_why),
    {"x", "Součinitel posunutí profilu", "1", Part::checks, [](const Result& g) { return g.gear.x; }, shift_given},
    {"beta", "Úhel sklonu zubů", "°", Part::helix, [](const Result& g) { return helix(g).beta; }, helix_given},
    {"hand", "Smysl stoupání zubů (right pravé, left levé)", "", Part::helix, [](const Result&) { return double(NAN); },
     hand_given, nullptr, hand_word},
    why({"bw", "Šířka ozubení", "mm", Part::helix, face, face_given}, face_why),
    {"mt", "Čelní modul mn/cos(beta)", "mm", Part::helix, [](const Result& g) { return helix(g).mt; }, never},
    {"alfa_t", "Čelní úhel záběru", "°", Part::helix, [](const Result& g) { return helix(g).alpha_t; }, never},
    {"beta_b", "Úhel sklonu zubů na základním válci", "°", Part::helix,
     [](const Result& g) { return helix(g).beta_b; }, never},
    {"zn", "Náhradní počet zubů z/cos³(beta)", "1", Part::helix, [](const Result& g) { return helix(g).zn; }, never},
    why({"pz", "Stoupání šroubovice zubů", "mm", Part::helix, [](const Result& g) { return helix(g).lead; }, never},
        lead_why),
    {"sn", "Normálná tloušťka zubu na roztečné kružnici", "mm", Part::helix,
     [](const Result& g) { return g.inspection.sn; }, never},
    {"san", "Normálná tloušťka zubu na hlavové kružnici", "mm", Part::helix,
     [](const Result& g) { return g.inspection.san; }, never},
    {"bw_min", "Nejmenší šířka ozubení pro rozměr přes zuby W#", "mm", Part::helix,
     [](const Result& g) { return span_least_face(g.helical, g.inspection.k); }, never},
    why({"Mb", "Rozměr přes kuličky", "mm", Part::helix, [](const Result& g) { return g.inspection.mp; },
         pins_measured},
        ball_why, "Mb_why"),
    why({"Mb_std", "Rozměr přes kuličky dp_std", "mm", Part::helix, over_chosen, never}, pins_why),
    {"z2", "Počet zubů protikola", "1", Part::pair, [](const Result& g) { return mate(g).gear.z; }, mate_given},
    {"x2", "Součinitel posunutí profilu protikola", "1", Part::pair, [](const Result& g) { return mate(g).gear.x; },
     mate_shift_given},
    {"a", "Roztečná osová vzdálenost", "mm", Part::pair, [](const Result& g) { return mate(g).mesh.a; }, never},
    why({"aw", "Osová vzdálenost soukolí", "mm", Part::pair, [](const Result& g) { return mate(g).mesh.aw; }, never},
        mesh_why),
    why({"alfa_w", "Provozní úhel záběru", "°", Part::pair,
         [](const Result& g) { return degrees(mate(g).mesh.alpha_w); }, never},
        mesh_why),
    why({"y", "Součinitel změny osové vzdálenosti (aw - a)/m", "1", Part::pair,
         [](const Result& g) { return mate(g).mesh.y; }, never},
        mesh_why),
    why({"k_tip", "Součinitel zkrácení hlavy x + x2 - y", "1", Part::pair,
         [](const Result& g) { return mate(g).mesh.k; }, never},
        mesh_why),
    {"i", "Převodový poměr z2/z", "1", Part::pair, [](const Result& g) { return mate(g).mesh.i; }, never},
    why({"eps_a", "Součinitel záběru profilu", "1", Part::pair, [](const Result& g) { return mate(g).mesh.eps_a; },
         never},
        mesh_why),
    noted({"Da1", "Průměr hlavové kružnice kola v soukolí", "mm", Part::pair,
           [](const Result& g) { return mate(g).mesh.da1; }, never},
          tips_note),
    why({"c", "Hlavová vůle pod hlavou kola", "mm", Part::pair, [](const Result& g) { return mate(g).mesh.c1; }, never},
        mesh_why),
    why({"c2", "Hlavová vůle pod hlavou protikola", "mm", Part::pair, [](const Result& g) { return mate(g).mesh.c2; },
         never},
        mesh_why),
    {"db2", "Průměr základní kružnice protikola", "mm", Part::pair,
     [](const Result& g) { return mate(g).inspection.db; }, never},
    {"s2", "Tloušťka zubu protikola na roztečné kružnici", "mm", Part::pair,
     [](const Result& g) { return mate(g).inspection.s; }, never},
    why({"sa2", "Tloušťka zubu protikola na hlavové kružnici", "mm", Part::pair,
         [](const Result& g) { return mate(g).inspection.sa; }, never},
        mate_made_why),
    {"k2", "Počet měřených zubů protikola", "1", Part::pair,
     [](const Result& g) { return double(mate(g).inspection.k); }, never},
    why({"Wk2", "Rozměr přes zuby W# protikola", "mm", Part::pair,
         [](const Result& g) { return mate(g).inspection.wk; }, never},
        mate_span_why, "Wk2_why"),
    why({"M2", "Rozměr přes válečky protikola", "mm", Part::pair,
         [](const Result& g) { return over_pins(g, mate(g).inspection); }, never},
        mate_pin_why, "M2_why"),
    noted({"Da2", "Průměr hlavové kružnice protikola", "mm", Part::pair,
           [](const Result& g) { return mate(g).mesh.da2; }, never},
          tips_note),
    {"Df2", "Průměr patní kružnice protikola", "mm", Part::pair,
     [](const Result& g) { return root_diameter(mate(g).helical); }, never},
    {"eps_b", "Součinitel záběru kroku", "1", Part::pair_helix, [](const Result& g) { return mate(g).mesh.eps_b; },
     never},
    {"eps_g", "Celkový součinitel záběru", "1", Part::pair_helix, [](const Result& g) { return mate(g).mesh.eps_g; },
     never},
    why({"Mb2", "Rozměr přes kuličky protikola", "mm", Part::pair_helix,
         [](const Result& g) { return mate(g).inspection.mp; }, never},
        mate_ball_why, "Mb2_why"),
    {"rack_a", "Vzdálenost osy kola od roztečné přímky hřebene", "mm", Part::rack,
     [](const Result& g) { return rack(g).mesh.position; }, never},
    {"rack_p", "Rozteč zubů hřebene (podél hřebene)", "mm", Part::rack, [](const Result& g) { return rack(g).basic.pt; },
     never},
    {"rack_s", "Tloušťka zubu hřebene na roztečné přímce (podél hřebene)", "mm", Part::rack,
     [](const Result& g) { return rack(g).basic.st; }, never},
    {"rack_h", "Výška zubu hřebene", "mm", Part::rack, [](const Result& g) { return rack(g).basic.h; }, never},
    {"travel", "Posuv hřebene na otáčku kola", "mm", Part::rack, [](const Result& g) { return rack(g).mesh.travel; },
     never},
    {"eps_a", "Součinitel záběru profilu", "1", Part::rack, [](const Result& g) { return rack(g).mesh.eps_a; }, never},
    {"eps_b", "Součinitel záběru kroku", "1", Part::rack_helix, [](const Result& g) { return rack(g).mesh.eps_b; },
     never},
    {"eps_g", "Celkový součinitel záběru", "1", Part::rack_helix, [](const Result& g) { return rack(g).mesh.eps_g; },
     never},
};

bool always(const Sheet&, const Request&, const Result&) { return true; }
double flag_value(bool b) { return b ? 1 : 0; }
double or_nan(bool has, double v) { return has ? v : NAN; }

const AllowedInspection& allowed(const Result& g) { return *g.allowed; }
const AllowedInspection& mate_allowed(const Result& g) { return *g.mate->allowed; }
const Backlash& backlash_of(const Result& g) { return *g.mate->backlash; }
const Identification& identified(const Result& g) { return *g.identification; }
const Candidate& best(const Result& g) { return g.identification->candidates.front(); }
const Machining& machine(const Result& g) { return *g.machining; }
int mate_k(const Result& g) { return g.mate->inspection.k; }
int next_k(const Result& g) { return g.inspection.k + 1; }

const char* kind_key(const Candidate& c) {
  return c.kind == PitchKind::series_a ? "A" : c.kind == PitchKind::series_b ? "B" : "DP";
}

// A candidate as the workshop names it: "2.25 (B)", "12 DP".
std::string candidate_name(const Candidate& c) {
  if (c.kind == PitchKind::diametral) return shown_number(c.diametral_pitch) + " DP";
  return shown_number(c.m) + " (" + kind_key(c) + ")";
}

std::string nearly_as_good(const Result& g) {
  std::string t;
  const std::vector<Candidate>& all = identified(g).candidates;
  for (std::size_t i = 1; i < all.size(); ++i) t += (t.empty() ? "" : ", ") + candidate_name(all[i]);
  return t;
}

std::string cutter_teeth(const FormCutter& c) {
  if (c.number == 0) return {};
  if (c.most == 0) return worded("%s a více", {std::to_string(c.least)});
  if (c.most == c.least) return std::to_string(c.least);
  return worded("%s až %s", {std::to_string(c.least), std::to_string(c.most)});
}

std::string change_gears(const Result& g) {
  const Indexing& ix = machine(g).indexing;
  if (!ix.differential) return {};
  std::string t = std::to_string(ix.driver1) + "/" + std::to_string(ix.driven1);
  if (ix.driver2 > 0) t += " · " + std::to_string(ix.driver2) + "/" + std::to_string(ix.driven2);
  return t;
}

std::string machining_note(const Result& g) {
  const Machining& at = machine(g);
  if (at.cutter_refused == at.indexing_refused) return at.cutter_refused;
  if (at.cutter_refused.empty() || at.indexing_refused.empty()) return at.cutter_refused + at.indexing_refused;
  return worded("%s; %s", {at.cutter_refused, at.indexing_refused});
}

// Only where they were asked for: the limits of the allowances, the
// backlash, the identification, the milling machine.
const Column kWorkshop[] = {
    {"As_ne", "Horní úchylka tloušťky zubu", "mm", Part::allowances, [](const Result& g) { return allowed(g).as.upper; },
     always},
    {"As_ni", "Dolní úchylka tloušťky zubu", "mm", Part::allowances, [](const Result& g) { return allowed(g).as.lower; },
     always},
    {"s_max", "Největší tloušťka zubu na roztečné kružnici", "mm", Part::allowances,
     [](const Result& g) { return allowed(g).s.upper; }, never},
    {"s_min", "Nejmenší tloušťka zubu na roztečné kružnici", "mm", Part::allowances,
     [](const Result& g) { return allowed(g).s.lower; }, never},
    {"Wk_max", "Horní mezní rozměr přes zuby W#", "mm", Part::allowances,
     [](const Result& g) { return allowed(g).wk.upper; }, never},
    {"Wk_min", "Dolní mezní rozměr přes zuby W#", "mm", Part::allowances,
     [](const Result& g) { return allowed(g).wk.lower; }, never},
    {"M_max", "Horní mezní rozměr přes válečky", "mm", Part::allowances,
     [](const Result& g) { return allowed(g).mp.upper; }, never},
    {"M_min", "Dolní mezní rozměr přes válečky", "mm", Part::allowances,
     [](const Result& g) { return allowed(g).mp.lower; }, never},

    {"As2_ne", "Horní úchylka tloušťky zubu protikola", "mm", Part::mate_allowances,
     [](const Result& g) { return mate_allowed(g).as.upper; }, always},
    {"As2_ni", "Dolní úchylka tloušťky zubu protikola", "mm", Part::mate_allowances,
     [](const Result& g) { return mate_allowed(g).as.lower; }, always},
    {"s2_max", "Největší tloušťka zubu protikola", "mm", Part::mate_allowances,
     [](const Result& g) { return mate_allowed(g).s.upper; }, never},
    {"s2_min", "Nejmenší tloušťka zubu protikola", "mm", Part::mate_allowances,
     [](const Result& g) { return mate_allowed(g).s.lower; }, never},
    {"Wk2_max", "Horní mezní rozměr přes zuby W# protikola", "mm", Part::mate_allowances,
     [](const Result& g) { return mate_allowed(g).wk.upper; }, never, nullptr, nullptr, mate_k},
    {"Wk2_min", "Dolní mezní rozměr přes zuby W# protikola", "mm", Part::mate_allowances,
     [](const Result& g) { return mate_allowed(g).wk.lower; }, never, nullptr, nullptr, mate_k},
    {"M2_max", "Horní mezní rozměr přes válečky protikola", "mm", Part::mate_allowances,
     [](const Result& g) { return mate_allowed(g).mp.upper; }, never},
    {"M2_min", "Dolní mezní rozměr přes válečky protikola", "mm", Part::mate_allowances,
     [](const Result& g) { return mate_allowed(g).mp.lower; }, never},

    {"Aa_e", "Horní úchylka osové vzdálenosti", "mm", Part::backlash,
     [](const Result& g) { return backlash_of(g).aa.upper; }, always},
    {"Aa_i", "Dolní úchylka osové vzdálenosti", "mm", Part::backlash,
     [](const Result& g) { return backlash_of(g).aa.lower; }, always},
    {"aw_max", "Největší osová vzdálenost", "mm", Part::backlash,
     [](const Result& g) { return backlash_of(g).a + backlash_of(g).aa.upper; }, never},
    {"aw_min", "Nejmenší osová vzdálenost", "mm", Part::backlash,
     [](const Result& g) { return backlash_of(g).a + backlash_of(g).aa.lower; }, never},
    {"jt_min", "Nejmenší obvodová boční vůle", "mm", Part::backlash,
     [](const Result& g) { return backlash_of(g).jt_least; }, never},
    {"jt_max", "Největší obvodová boční vůle", "mm", Part::backlash,
     [](const Result& g) { return backlash_of(g).jt_greatest; }, never},
    {"jn_min", "Nejmenší normálová boční vůle", "mm", Part::backlash,
     [](const Result& g) { return backlash_of(g).jn_least; }, never},
    {"jn_max", "Největší normálová boční vůle", "mm", Part::backlash,
     [](const Result& g) { return backlash_of(g).jn_greatest; }, never},
    {"jams", "Soukolí se zasekne (nejmenší vůle není kladná)", "", Part::backlash,
     [](const Result& g) { return flag_value(backlash_of(g).jams); }, never,
     [](const Result& g) { return backlash_of(g).jams; }},

    {"fits", "Modul odpovídá: řadě A, B, nebo DP (palcové kolo)", "", Part::identification,
     [](const Result&) { return double(NAN); }, never, nullptr,
     [](const Result& g) { return std::string(kind_key(best(g))); }},
    {"DP", "Diametrální rozteč palcového kola", "1/in", Part::identification,
     [](const Result& g) { return or_nan(best(g).diametral_pitch > 0, best(g).diametral_pitch); }, never},
    {"pb", "Základní rozteč, rozdíl dvou rozměrů přes zuby", "mm", Part::identification,
     [](const Result& g) { return or_nan(identified(g).base_pitch > 0, identified(g).base_pitch); }, never},
    {"m_pb", "Modul ze základní rozteče", "mm", Part::identification,
     [](const Result& g) { return or_nan(identified(g).base_pitch > 0, identified(g).module_from_base_pitch); },
     never},
    {"x_measured", "Posunutí profilu určeno z průměrů Da, Df", "", Part::identification,
     [](const Result& g) { return flag_value(best(g).x_measured); }, never,
     [](const Result& g) { return best(g).x_measured; }},
    {"thinning", "Ztenčení zubu na roztečné kružnici", "mm", Part::identification,
     [](const Result& g) { return best(g).thinning; }, never},
    {"x_flank", "Posunutí profilu nového kola se stejnými boky", "1", Part::identification,
     [](const Result& g) { return best(g).flank_shift; }, never},
    {"res_Wk", "Naměřené W# mínus W# určeného kola", "mm", Part::identification,
     [](const Result& g) { return best(g).residual.wk; }, never},
    {"res_Wk2", "Naměřené W# mínus W# určeného kola", "mm", Part::identification,
     [](const Result& g) { return best(g).residual.wk1; }, never, nullptr, nullptr, next_k},
    {"res_Da", "Naměřené Da mínus Da určeného kola", "mm", Part::identification,
     [](const Result& g) { return best(g).residual.da; }, never},
    {"res_Df", "Naměřené Df mínus Df určeného kola", "mm", Part::identification,
     [](const Result& g) { return best(g).residual.df; }, never},
    {"res_M", "Naměřené M mínus M určeného kola", "mm", Part::identification,
     [](const Result& g) { return best(g).residual.mp; }, never},
    {"misfit", "Nesoulad měření (střední odchylka v nejistotách měření)", "1", Part::identification,
     [](const Result& g) { return best(g).misfit; }, never},
    {"near", "Téměř stejně dobře odpovídají", "", Part::identification, [](const Result&) { return double(NAN); },
     never, nullptr, nearly_as_good},

    {"cutter8", "Modulová fréza číslo, sada 8 kusů", "1", Part::machining,
     [](const Result& g) { return or_nan(machine(g).eight.number > 0, machine(g).eight.number); }, never},
    {"cutter8_z", "Zuby, které ta fréza řeže", "", Part::machining, [](const Result&) { return double(NAN); }, never,
     nullptr, [](const Result& g) { return cutter_teeth(machine(g).eight); }},
    {"cutter15", "Modulová fréza číslo, sada 15 kusů", "1", Part::machining,
     [](const Result& g) { return or_nan(machine(g).fifteen.number > 0, machine(g).fifteen.number); }, never},
    {"cutter15_z", "Zuby, které ta fréza řeže", "", Part::machining, [](const Result&) { return double(NAN); }, never,
     nullptr, [](const Result& g) { return cutter_teeth(machine(g).fifteen); }},
    {"depth_min", "Hloubka řezu od hlavy, nejmenší", "mm", Part::machining,
     [](const Result& g) { return machine(g).depth.lower; }, never},
    {"depth_max", "Hloubka řezu od hlavy, největší", "mm", Part::machining,
     [](const Result& g) { return machine(g).depth.upper; }, never},
    {"turns", "Celé otáčky kliky na zub", "1", Part::machining,
     [](const Result& g) { return or_nan(machine(g).indexing.divisions > 0, machine(g).indexing.turns); }, never},
    {"holes", "A děr navíc", "1", Part::machining,
     [](const Result& g) { return or_nan(machine(g).indexing.divisions > 0, machine(g).indexing.holes); }, never},
    {"circle", "Na kruhu o tolika dírách", "1", Part::machining,
     [](const Result& g) { return or_nan(machine(g).indexing.circle > 0, machine(g).indexing.circle); }, never},
    {"differential", "Diferenciální dělení", "", Part::machining,
     [](const Result& g) { return flag_value(machine(g).indexing.differential); }, never,
     [](const Result& g) { return machine(g).indexing.differential; }},
    {"counted", "Dělí se jako na tolik dílů", "1", Part::machining,
     [](const Result& g) { return or_nan(machine(g).indexing.differential, machine(g).indexing.counted); }, never},
    {"change_gears", "Výměnná kola, hnací/hnané", "", Part::machining, [](const Result&) { return double(NAN); },
     never, nullptr, change_gears},
    {"plate_with_crank", "Kotouč se točí s klikou", "", Part::machining,
     [](const Result& g) { return flag_value(machine(g).indexing.plate_with_crank); }, never,
     [](const Result& g) { return machine(g).indexing.plate_with_crank; }},
    {"indexing", "Dělení", "", Part::machining, [](const Result&) { return double(NAN); }, never, nullptr,
     [](const Result& g) {
       return machine(g).indexing.divisions > 0 ? indexing_text(machine(g).indexing) : std::string();
     }},
    {"machining_note", "Proč frézu nebo dělení nelze určit", "", Part::machining,
     [](const Result&) { return double(NAN); }, never, nullptr, machining_note},
};

template <std::size_t N, std::size_t M>
constexpr std::array<Column, N + M> joined(const std::array<Column, N>& a, const Column (&b)[M]) {
  std::array<Column, N + M> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < M; ++i) out[N + i] = b[i];
  return out;
}

const auto kColumns = joined(joined(kFormColumns, kBeyond), kWorkshop);

}  // namespace

std::span<const Column> columns() { return kColumns; }

const char* part_key(Part p) {
  switch (p) {
    case Part::form: return "form";
    case Part::checks: return "checks";
    case Part::helix: return "helix";
    case Part::pair:
    case Part::pair_helix: return "pair";
    case Part::rack:
    case Part::rack_helix: return "rack";
    case Part::allowances: return "allowances";
    case Part::mate_allowances: return "mate_allowances";
    case Part::backlash: return "backlash";
    case Part::identification: return "identification";
    case Part::machining: return "machining";
  }
  return "";
}

bool has_column(const Result& g, const Column& c) {
  switch (c.part) {
    case Part::form:
    case Part::checks: return true;
    case Part::helix: return g.helix.has_value();
    case Part::pair: return g.mate.has_value();
    case Part::pair_helix: return g.mate.has_value() && g.helix.has_value();
    case Part::rack: return g.rack.has_value();
    case Part::rack_helix: return g.rack.has_value() && g.helix.has_value();
    case Part::allowances: return g.allowed.has_value();
    case Part::mate_allowances: return g.mate && g.mate->allowed;
    case Part::backlash: return g.mate && g.mate->backlash;
    case Part::identification:
      return g.identification && !g.identification->candidates.empty();
    case Part::machining: return g.machining.has_value();
  }
  return false;
}

std::string column_text(const Column& c, const Result& g) { return tr_said(c.text(g)); }

// The helical ones continue the block before them: no heading of their own.
const char* part_heading(Part p) {
  switch (p) {
    case Part::form: return "";
    case Part::checks: return "Kontrolní rozměry:";
    case Part::helix: return "Šikmé zuby:";
    case Part::pair: return "Soukolí s protikolem:";
    case Part::rack: return "Záběr s hřebenem:";
    case Part::pair_helix:
    case Part::rack_helix: return "";
    case Part::allowances: return "Mezní rozměry podle úchylek tloušťky zubu:";
    case Part::mate_allowances: return "Mezní rozměry protikola podle jeho úchylek:";
    case Part::backlash: return "Boční vůle soukolí:";
    case Part::identification: return "Kolo určené z měření:";
    case Part::machining: return "Na frézce s dělicím přístrojem:";
  }
  return "";
}

std::string missing_why(const Column& c, const Result& g) {
  return c.why != nullptr && !std::isfinite(c.value(g)) ? tr_said(c.why(g)) : std::string();
}

}  // namespace ratolin::format
