// What can be measured on a gear, and why not where it cannot: the span over
// k teeth and the dimension over two pins (or balls) count only where the
// caliper's faces or the pins touch the usable involute, from where it
// begins (gear/cutting.hpp) to the tip circle, and the pins stand above the
// tips. A tip diameter da of 0 is the gear's own, m·(z + 2 + 2x).
//
// A helical gear likewise, in the transverse section: its anvils touch on
// √(db² + (Wk·cos βb)²) and need the face width Wk·sin βb + 5 mm (unknown:
// a warning, too narrow: unsound); it is measured over balls, each in its
// centre's transverse plane a pin of dp / cos βb (gear/helical.hpp).
#pragma once

#include "gear/cutting.hpp"
#include "gear/helical.hpp"
#include "gear/verdict.hpp"

namespace ratolin {

// The caliper over k teeth touches the flanks on the circle √(db² + Wk²).
double span_contact_diameter(const Gear& g, int k);

struct SpanRange {
  int least = 0, most = 0;  // the k that can be measured (0 and 0: none)
  int k = 0;                // the choice: the standard rule's k where it can be measured, else the middle
  Verdict verdict;          // unsound: no k can, and why
};
SpanRange span_range(const Gear& g, double da = 0);
SpanRange span_range(const HelicalGear& g, double da = 0);
Verdict span_verdict(const Gear& g, int k, double da = 0);  // sound, or why not over k teeth
Verdict span_verdict(const HelicalGear& g, int k, double da = 0);

// Where a pin of diameter dp touches the flanks, and how far its top stands
// from the centre; NaN where it sinks below the base circle.
double pin_contact_diameter(const Gear& g, double dp);
double pin_top_diameter(const Gear& g, double dp);
double pin_contact_diameter(const HelicalGear& g, double dp);
double pin_top_diameter(const HelicalGear& g, double dp);

// The pins a workshop has: gauge pins (DIN 2269, 0.1 to 20 mm), in the sets'
// steps of 0.01 mm.
struct PinSet {
  double from = 0.1, to = 20.0;
  int per_mm = 100;
};

struct PinRange {
  double least = 0, most = 0;   // the diameters that can be used (NaN: none)
  double first = 0, last = 0;   // the set's pins among them (NaN: none)
  double dp = 0;                // the choice: the set's pin that touches nearest the V circle, d + 2·x·m
                                // (or the usable involute's middle), else that pin itself
  double mp = 0;                // the dimension over that pin (balls: over balls); NaN without one
  Verdict verdict;              // unsound: no pin can; warning: none of the set can
};
PinRange pin_range(const Gear& g, double da = 0, const PinSet& set = {});
PinRange pin_range(const HelicalGear& g, double da = 0, const PinSet& set = {});
Verdict pin_verdict(const Gear& g, double dp, double da = 0);  // sound, or why not with this pin
Verdict pin_verdict(const HelicalGear& g, double dp, double da = 0);

// Everything measured on a gear with the tip da, from one look at its usable
// involute: how the cutter made it, its checks (inspect's, sa and san on
// this tip), the k that can be measured and the pins (balls) that can be used.
struct Measurable {
  Cut cut;
  HelicalInspection inspection;
  SpanRange spans;
  PinRange pins;
};
Measurable measurable(const Gear& g, double dp = 0, int k = 0, double da = 0, const PinSet& set = {});
Measurable measurable(const HelicalGear& g, double dp = 0, int k = 0, double da = 0, const PinSet& set = {});
// The same where how the cutter made g with the tip da is known already (a
// pair's mesh has it); da 0 is the gear's own tip, and made is not used.
Measurable measurable(const HelicalGear& g, const Cut& made, double dp, int k, double da, const PinSet& set = {});

// The module a span or a pin dimension came from, refused with the reason
// where none is positive, where it exceeds the largest the form takes, or
// where the k or dp given could not have touched that gear's flanks.
struct Identified {
  double m = 0;
  Verdict verdict;
};
// With beta, the normal module of a helical gear (over balls for the pins).
Identified identify_from_span(double wk, int k, double z, double x, double largest_module, double beta = 0);
Identified identify_from_pins(double mp, double dp, double z, double x, double largest_module, double beta = 0);

}  // namespace ratolin
