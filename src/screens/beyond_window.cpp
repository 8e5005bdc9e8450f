#include "screens/beyond_window.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/beyond.hpp"
#include "calc/gearform.hpp"
#include "calc/recalc.hpp"
#include "gear/constants.hpp"
#include "gear/typed.hpp"
#include "lang/tr.hpp"
#include "platform/console/console.hpp"
#include "platform/dos/messages.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/pc/keys.hpp"
#include "screens/obrazovka.hpp"
#include "screens/tlacitka.hpp"
#include "ui/click_targets.hpp"
#include "ui/dispatch.hpp"
#include "ui/navigation.hpp"
#include "ui/okno.hpp"

namespace ratolin {

namespace {

okno g_beyond_window = fullscreen_window(1);

// Four columns of fields, each with its name tag of seven cells before it.
constexpr int kColumnX[4] = {11, 30, 49, 68};
constexpr int kTagCells = 7;
constexpr int kFieldSize = 9;
constexpr int kGearHeading = 8, kPairHeading = 13;
constexpr int kMessageRows[2] = {19, 21};
constexpr int kMessageLeft = 4, kMessageRight = 77;

enum Entry { kX, kDp, kAsNe, kAsNi, kZ2, kX2, kAsNe2, kAsNi2, kAaE, kAaI, kEntries };

struct EntryPlace {
  const char* name;
  int column, row;
  std::uint8_t flags;
  double max;
  const char* help;
};

const EntryPlace kEntryPlaces[kEntries] = {
    {"x", 0, 9, kSign, 2, "Součinitel posunutí profilu x [1], -1 až 2 (znaménko klávesami - a +)"_cp},
    {"dp", 1, 9, 0, kFieldMax, "Průměr měřicích válečků dp [mm] (0: 1.728 × m)"_cp},
    {"As_ne", 2, 9, kSign, kFieldMax, "Horní úchylka tloušťky zubu As_ne [mm] (záporná zub ztenčí)"_cp},
    {"As_ni", 3, 9, kSign, kFieldMax, "Dolní úchylka tloušťky zubu As_ni [mm] (záporná zub ztenčí)"_cp},
    {"z2", 0, 14, kInteger, kFieldMax, "Počet zubů protikola z2 [1] (0: bez protikola)"_cp},
    {"x2", 1, 14, kSign, 2, "Součinitel posunutí profilu protikola x2 [1], -1 až 2"_cp},
    {"As2_ne", 2, 14, kSign, kFieldMax, "Horní úchylka tloušťky zubu protikola As2_ne [mm]"_cp},
    {"As2_ni", 3, 14, kSign, kFieldMax, "Dolní úchylka tloušťky zubu protikola As2_ni [mm]"_cp},
    {"Aa_e", 0, 15, kSign, kFieldMax, "Horní úchylka osové vzdálenosti Aa_e [mm]"_cp},
    {"Aa_i", 1, 15, kSign, kFieldMax, "Dolní úchylka osové vzdálenosti Aa_i [mm]"_cp},
};

struct Shown {
  const char* name;
  int column, row;
  bool of_pair;
  double (*value)(const Result&);
};

const Mate& mate(const Result& g) { return *g.mate; }

const Shown kShown[] = {
    {"x_min", 0, 10, false, [](const Result& g) { return g.least_x; }},
    {"db", 1, 10, false, [](const Result& g) { return g.inspection.db; }},
    {"s", 2, 10, false, [](const Result& g) { return g.inspection.s; }},
    {"sa", 3, 10, false, [](const Result& g) { return g.inspection.sa; }},
    {"k", 0, 11, false, [](const Result& g) { return static_cast<double>(g.inspection.k); }},
    {"Wk", 1, 11, false, [](const Result& g) { return g.inspection.wk; }},
    {"Wk_max", 2, 11, false, [](const Result& g) { return limits_shown(g).wk.upper; }},
    {"Wk_min", 3, 11, false, [](const Result& g) { return limits_shown(g).wk.lower; }},
    {"M", 1, 12, false, [](const Result& g) { return g.inspection.mp; }},
    {"M_max", 2, 12, false, [](const Result& g) { return limits_shown(g).mp.upper; }},
    {"M_min", 3, 12, false, [](const Result& g) { return limits_shown(g).mp.lower; }},
    {"a", 2, 15, true, [](const Result& g) { return mate(g).mesh.a; }},
    {"aw", 3, 15, true, [](const Result& g) { return mate(g).mesh.aw; }},
    // In degrees as ratolin-calc and the report turn it.
    {"alfa_w", 0, 16, true, [](const Result& g) { return mate(g).mesh.alpha_w * 180.0 / kPi; }},
    {"i", 1, 16, true, [](const Result& g) { return mate(g).mesh.i; }},
    {"eps_a", 2, 16, true, [](const Result& g) { return mate(g).mesh.eps_a; }},
    {"c1", 0, 17, true, [](const Result& g) { return mate(g).mesh.c1; }},
    {"c2", 1, 17, true, [](const Result& g) { return mate(g).mesh.c2; }},
    {"jt_min", 2, 17, true, [](const Result& g) { return backlash_shown(g).jt_least; }},
    {"jt_max", 3, 17, true, [](const Result& g) { return backlash_shown(g).jt_greatest; }},
    {"jn_min", 2, 18, true, [](const Result& g) { return backlash_shown(g).jn_least; }},
    {"jn_max", 3, 18, true, [](const Result& g) { return backlash_shown(g).jn_greatest; }},
};
constexpr int kShownCount = static_cast<int>(std::size(kShown));

// The window's fields live while it is open, since the pointer's regions name them.
policko g_entries[kEntries];
policko g_shown[kShownCount];

// The keys named in the bottom frame, each a caption a click stands for.
struct Hint {
  const char* text;
  int key;
};
const Hint kHints[] = {
    {" F1 nápověda "_cp, kExtendedKey | kScanF1},
    {" F10 tlačítka "_cp, kExtendedKey | kScanF10},
    {" Esc výpočet "_cp, kKeyEsc},
};

void put_cells(int x, int y, std::string_view text, std::uint8_t attr) {
  if (text.empty()) return;
  std::vector<std::uint8_t> cells;
  for (char c : text) cells.insert(cells.end(), {static_cast<std::uint8_t>(c), attr});
  puttext(x, y, x + static_cast<int>(text.size()) - 1, y, cells.data());
}

// Right-aligned in six cells and a colon, just left of the field.
void draw_tag(const char* name, int x, int y) {
  std::string tag(kTagCells - 1 - std::strlen(name), ' ');
  put_cells(x - kTagCells, y, tag + name + ":", 7);
}

policko make_field(int column, int row, std::uint8_t flags, double max, double value) {
  policko f{};
  f.typ = TYPNUM;
  f.size = kFieldSize;
  f.x = static_cast<std::int8_t>(kColumnX[column]);
  f.y = static_cast<std::int8_t>(row);
  f.flags = flags_of(flags);
  f.max = max;
  f.value = value;
  return f;
}

double rule_pin() { return kPinPerModule * promenne[index_of(Quantity::m)].value; }

// What the form holds, as the entries show it; the pin's diameter is the
// rule's until one is entered.
std::array<double, kEntries> held() {
  const FormBeyond& b = g_form_beyond;
  return {b.x,  b.dp != 0 ? b.dp : round_as_typed(rule_pin()), b.as.upper,  b.as.lower,  b.z2,
          b.x2, b.as2.upper, b.as2.lower, b.aa.upper, b.aa.lower};
}

void fill_entries() {
  const std::array<double, kEntries> values = held();
  for (int i = 0; i < kEntries; ++i) {
    const EntryPlace& e = kEntryPlaces[i];
    g_entries[i] = make_field(e.column, e.row, kInput | kShowhelp | e.flags, e.max, values[i]);
    std::strncpy(g_entries[i].helptext, e.help, sizeof g_entries[i].helptext - 1);
  }
}

// Each entry that shows other than the form holds (a refused value, a pin of
// 0) shows what it holds.
void refresh_entries() {
  const std::array<double, kEntries> values = held();
  for (int i = 0; i < kEntries; ++i)
    if (g_entries[i].value != values[i]) {
      g_entries[i].value = values[i];
      drawpolicko(&g_entries[i]);
    }
}

FormBeyond entered() {
  const double pin = g_entries[kDp].value;
  FormBeyond b;
  b.x = g_entries[kX].value;
  b.dp = pin == round_as_typed(rule_pin()) ? 0 : pin;
  b.as = {g_entries[kAsNe].value, g_entries[kAsNi].value};
  b.z2 = g_entries[kZ2].value;
  b.x2 = g_entries[kX2].value;
  b.as2 = {g_entries[kAsNe2].value, g_entries[kAsNi2].value};
  b.aa = {g_entries[kAaE].value, g_entries[kAaI].value};
  return b;
}

bool same(const FormBeyond& a, const FormBeyond& b) {
  return a.x == b.x && a.dp == b.dp && a.as.upper == b.as.upper && a.as.lower == b.as.lower && a.z2 == b.z2 &&
         a.x2 == b.x2 && a.as2.upper == b.as2.upper && a.as2.lower == b.as2.lower && a.aa.upper == b.aa.upper &&
         a.aa.lower == b.aa.lower;
}

// A text in room of the width: too long, it loses what it adds in brackets
// at its end, and then what still does not fit.
std::string fitted(std::string text, std::size_t width) {
  if (text.size() > width && text.ends_with(")")) {
    int depth = 0;
    std::size_t at = text.size();
    do {
      char c = text[--at];
      depth += c == ')' ? 1 : c == '(' ? -1 : 0;
    } while (depth > 0 && at > 0);
    if (depth == 0 && at > 0 && text[at - 1] == ' ') text.erase(at - 1);
  }
  if (text.size() > width) text = text.substr(0, width - 3) + "...";
  return text;
}

// A text broken at its blanks into lines of the width at most.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (text.size() - from > width) {
    std::size_t cut = text.rfind(' ', from + width);
    if (cut == std::string::npos || cut <= from) cut = from + width;
    lines.push_back(text.substr(from, cut - from));
    from = cut < text.size() && text[cut] == ' ' ? cut + 1 : cut;
  }
  lines.push_back(text.substr(from));
  return lines;
}

// The first texts in the message rows, each broken over as many rows as it
// needs of those left, so that what a reason advises is seen whole.
void draw_messages(const std::vector<std::string>& texts, std::uint8_t attr) {
  const std::size_t width = kMessageRight - kMessageLeft + 1, rows = std::size(kMessageRows);
  std::vector<std::string> lines;
  for (const std::string& t : texts) {
    if (lines.size() == rows) break;
    for (std::string& line : wrapped(fitted(t, width * (rows - lines.size())), width)) lines.push_back(line);
  }
  for (std::size_t i = 0; i < rows; ++i) {
    std::string line = i < lines.size() ? lines[i] : std::string();
    line.resize(width, ' ');
    put_cells(kMessageLeft, kMessageRows[i], line, attr);
  }
}

// A computed value; "-" where there is none to give, blank without a mate.
void draw_shown(int i, const Result* g) {
  const Shown& s = kShown[i];
  policko& f = g_shown[i];
  const bool blank = g == nullptr || (s.of_pair && !g->mate);
  const double v = blank ? 0 : s.value(*g);
  if (!blank && std::isfinite(v)) {
    f.value = v;
    drawpolicko(&f);
    return;
  }
  std::string text(kFieldSize + 1, ' ');
  if (!blank) text[0] = '-';
  put_cells(f.x, f.y, text, 7);
}

void draw_indicators() {
  for (policko& h : hlaseni) drawpolicko(&h);
}

// The form recalculated with the window's values, and what the engine makes
// of the whole; false with the reason shown when it refuses them.
bool show_results() {
  Request r;
  if (!form_request(r)) return false;
  const Result g = solve(r);
  if (!g.refused.empty()) {
    draw_messages({utf8_to_cp852_shown(tr_said(g.refused))}, 0x0C);
    return false;
  }
  recalculate();
  decide_indicators();
  draw_indicators();
  for (int i = 0; i < kShownCount; ++i) draw_shown(i, &g);
  std::vector<std::string> reasons;
  for (const Finding& f : g.findings) reasons.push_back(utf8_to_cp852_shown(tr_said(f.text)));
  draw_messages(reasons, 0x0C);
  return true;
}

// Takes what was typed into the form, unless the engine refuses it: then the
// entry gets back the value the form holds, with the reason and the error tone.
bool take_entries() {
  const FormBeyond was = g_form_beyond;
  g_form_beyond = entered();
  const bool taken = same(was, g_form_beyond) || show_results();
  if (!taken) {
    g_form_beyond = was;
    beepchyba();
  }
  refresh_entries();
  return taken;
}

void draw_screen() {
  draw_logo();
  window(2, 8, 79, 24);
  clrscr();
  window(2, 2, 79, 24);
  textcolor(7);
  put_cells(4, kGearHeading, tr("Korekce a kontrolní rozměry kola"_cp), 15);
  put_cells(4, kPairHeading, tr("Protikolo a soukolí"_cp), 15);
  for (int i = 0; i < kEntries; ++i) {
    draw_tag(kEntryPlaces[i].name, g_entries[i].x, g_entries[i].y);
    drawpolicko(&g_entries[i]);
  }
  for (int i = 0; i < kShownCount; ++i) {
    const Shown& s = kShown[i];
    g_shown[i] = make_field(s.column, s.row, kShowhelp, kFieldMax, 0);
    draw_tag(s.name, g_shown[i].x, g_shown[i].y);
  }
  // Centred in the bottom frame, three of its cells between them.
  int width = -3;
  for (const Hint& h : kHints) width += static_cast<int>(std::strlen(tr(h.text))) + 3;
  int x = (kScreenWidth - width) / 2 + 1;
  for (const Hint& h : kHints) {
    const char* text = tr(h.text);
    int len = static_cast<int>(std::strlen(text));
    put_cells(x, kScreenHeight, text, 7);
    record_key_caption(&h, x, kScreenHeight, x + len - 1, h.key);
    x += len + 3;
  }
}

}  // namespace

int edit_beyond() {
  // As F10 does: what the form shows is what its inputs give now.
  recalculate();
  decide_indicators();
  if (!open_or_report(&g_beyond_window)) return -1;
  beepklik();
  fill_entries();
  draw_screen();
  show_results();

  policko* current = &g_entries[kX];
  for (;;) {
    int code;
    {
      TakesMoreKey more;
      code = get(current);
    }
    if (code == -1) {
      printchyba("Chyba při get()"_cp);
      closeokno(&g_beyond_window);
      return -1;
    }
    // A refused value keeps the user where it was typed.
    if (!take_entries()) continue;
    switch (code) {
      case KEYUP:
      case KEYDOWN:
      case KEYTAB:
      case KEYBACKTAB:
      case KEYLEFT:
      case KEYRIGHT:
        if (policko* next = findsoused(g_entries, current, code, kEntries); next != nullptr) current = next;
        break;
      case KEYF1:
        shownapoveda();
        break;
      case KEYESC:
      case KEYF10:
      case kResultMore:
        closeokno(&g_beyond_window);
        return code;
      default:
        break;
    }
  }
}

void reset_beyond_window() { discard_window(&g_beyond_window); }

}  // namespace ratolin
