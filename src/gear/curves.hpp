// One side of a tooth space as the few curves a CAD or CAM program takes
// whole, instead of the polyline's many chords: cubic Béziers, or biarcs
// for readers that know lines and arcs only. Each piece stands within
// kOutlineTolerance of the curve the cutter makes (its fillet and the
// involute) and leaves its ends along that curve's own tangents, so the
// pieces join smoothly; a piece is made as long as the tolerance allows.
#pragma once

#include <string>
#include <vector>

#include "gear/outline.hpp"

namespace ratolin {

enum class CurveForm {
  lines,    // the polyline of HalfTooth
  beziers,  // cubic Béziers
  biarcs,   // circular arcs, two to a piece
};

// In the half tooth's polar frame (HalfTooth), from where the root circle
// ends to where the tip circle begins; the first point is the polyline's
// first and the last its last, to the bit.
struct HalfToothCurves {
  CurveForm form = CurveForm::lines;
  // beziers: the start, then of each piece its two control points and its
  // end (3n + 1 points); biarcs: the start and each arc's end.
  std::vector<HalfTooth::Polar> points;
  // biarcs: the arc from points[i] to points[i + 1] as tan(sweep/4), positive
  // counter-clockwise in the frame's x = r·sin θ, y = r·cos θ; 0 a line.
  std::vector<double> bulges;
};

// The curves of the half tooth in the given form (lines: none), or why the
// gear has no tooth, as half_tooth; a helical gear's in its transverse section.
std::string half_tooth_curves(double m, int z, double x, double ra, CurveForm form, HalfToothCurves& out);
std::string half_tooth_curves(const HelicalGear& g, double ra, CurveForm form, HalfToothCurves& out);

}  // namespace ratolin
