// The drawing of a solved gear, or of a gear and its mate in mesh: one model
// of what is drawn (the outlines, the four circles of each gear in their
// styles, the centre marks, the line of action), which the SVG and DXF
// writers serialize. The outline is not held: its points are generated
// while they are written, so a drawing needs the memory of one half tooth
// whatever its number of teeth.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gear/solve.hpp"
#include "gear/teeth.hpp"

namespace ratolin {

// The most teeth and the largest module a drawing takes: the form's own
// largest values.
inline constexpr int kMostDrawnTeeth = 1000;
inline constexpr double kLargestDrawnModule = 1000.0;

// The circles of a gear, in the order they are drawn.
enum class Circle { reference, base, tip, root };
inline constexpr int kCircles = 4;

// How a circle is drawn, in both formats: the SVG's colour and dashes, the
// DXF's linetype (a name every CAD program knows, so a reader without the
// file's own patterns still draws them apart). The patterns are for m = 3;
// a drawing scales them by its dash_scale.
struct CircleStyle {
  const char* legend;       // the title block's legend, Czech
  const char* colour;       // SVG
  const char* dashes;       // SVG: dash and gap lengths [mm]
  const char* linetype;     // DXF
  const char* description;  // DXF
  double pattern[4];        // DXF: positive a dash, negative a gap [mm]
};
extern const std::array<CircleStyle, kCircles> kCircleStyles;

struct Stroke {
  Point from, to;
};

struct DrawnGear {
  double m = 0, x = 0;  // m: a helical gear's normal module
  int z = 0;
  double beta = 0;      // helix angle, degrees; 0 a spur gear
  Hand hand = Hand::right;
  double mt = 0;        // transverse module
  GearShape shape;  // the half tooth (a helical gear's transverse section), the circles, where it stands
  double radius(Circle c) const;
  std::array<Stroke, 2> centre_mark() const;
};

// The rack of a pinion: its outline and lines, and where it stands.
struct DrawnRack {
  RackShape shape;
  Hand hand = Hand::left;
  double position = 0;  // from the pinion's axis to the pitch line
  double travel = 0;    // per revolution of the pinion
  // The rack's lines across the drawing: pitch (as a reference circle), tip
  // and root (as those circles), at these y.
  double pitch_y() const { return shape.pitch_line; }
  double tip_y() const { return shape.pitch_line + shape.profile.ha; }
  double root_y() const { return shape.pitch_line - shape.profile.hf; }
};

// One row of the gear data table a drawing carries (ISO 1340): its name,
// what it is with the unit, and the value of each gear, as text (UTF-8).
// A value of the pair's stands in the first; the second only for a pair.
struct TableRow {
  std::string name, caption, first, second;
};

struct Drawing {
  std::array<DrawnGear, 2> gears;
  int count = 1;  // 2: a pair
  double aw = 0;  // the pair's working centre distance
  bool with_rack = false;  // the first gear with its rack below it
  DrawnRack rack;
  Point action_from, action_to, pitch_point;
  double dash_scale = 1;  // of the circles' patterns, by the module
  // How the flanks and fillets are written: Béziers (SVG paths, DXF
  // splines), biarcs (arcs only), or the polyline of chords.
  CurveForm curves = CurveForm::lines;
  std::string series;     // UTF-8, as the series menu names it
  std::string date;       // d.m.yyyy, as the report gives it
  std::string heading;    // the table's title: what is drawn, in the language spoken (UTF-8)
  // The gear data: m, z (a helical gear's β, mt and hand), α, x, the
  // circles, s, k and Wk, dp and M (with their allowances where the result
  // has them), the accuracy grade, for a pair the centre distance with its
  // allowances and the backlash, for a rack its place and travel.
  std::vector<TableRow> table;
};

// The drawing of g (with its mate, when it has one); grade: the accuracy
// grade as the user gives it (UTF-8; empty: none). Empty when it can be
// drawn, else why not (UTF-8): a result that is no gear, teeth that are not
// whole or more than a drawing takes, a tooth the cutter cannot make.
std::string make_drawing(const Result& g, const std::string& series, const std::string& date, Drawing& out,
                         const std::string& grade = {}, CurveForm curves = CurveForm::lines);

// The table's columns [mm], as wide as their texts in letters of the
// given height: the names, the captions, and each gear's values.
struct TableColumns {
  double name = 0, caption = 0, value = 0;
  double width = 0;  // the whole table, margins included
};
TableColumns table_columns(const Drawing& d, double letter);

// Where a drawing's text goes, a piece at a time; false: nothing more would
// arrive, so the writer stops.
using TextSink = std::function<bool(std::string_view)>;

// SVG: millimetres as user units, the outline filled (its sides as cubic
// Béziers, arcs or lines, as the drawing's curves say), the construction
// circles dashed, centres marked, a title block in Czech.
void write_svg(const Drawing& d, const TextSink& out);

// ASCII DXF (AutoCAD 2000), millimetres: layers OUTLINE, CIRCLES (each
// circle in its linetype; a rack's pitch, tip and root lines in those of the
// circles they stand for), CENTRE, and for a pair or a rack ACTION (the line
// of action). A gear's outline is one closed LWPOLYLINE of lines and arcs
// (biarcs or the polyline), or with Béziers a SPLINE for each side of a
// tooth and an ARC for each land, end to end.
void write_dxf(const Drawing& d, const TextSink& out);

// Text gathered and handed to a sink in pieces of about 64 KiB.
class Pieces {
 public:
  explicit Pieces(const TextSink& sink) : sink_(sink) {}
  ~Pieces() { flush(); }
  Pieces(const Pieces&) = delete;
  Pieces& operator=(const Pieces&) = delete;

  std::string& text() { return text_; }
  // Hands the text on once a piece is full; false once the sink has refused.
  bool pass() { return text_.size() < kPiece ? ok_ : flush(); }
  bool flush();

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  const TextSink& sink_;
  std::string text_;
  bool ok_ = true;
};

}  // namespace ratolin
