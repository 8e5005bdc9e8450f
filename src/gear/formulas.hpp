// The formula of every quantity, written once over a table of variables
// reached by name: over the program's form as values (gear/form_pass.hpp),
// where a variable may be missing and a failure leaves a message, and over a
// plain array of the thirteen for solve().
//
// The rules, as the program has them: a variable counts as present when its
// value is not zero (every computed variable is 0.0 before a pass, so a
// non-zero value was entered or computed earlier in the same pass). A
// routine looks up its own variable and leaves an input alone; then it tries
// its alternatives in their order, looking up the variables of each just
// before it is tried, and stores the first that applies. The results:
// 0 (done, or an input left alone), -1 (a variable is missing) and -2 (no
// alternative applies; the own variable became 0.0).
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>

#include "gear/constants.hpp"
#include "gear/math.hpp"
#include "gear/quantities.hpp"

namespace ratolin {

inline constexpr std::int16_t kFormulaDone = 0;
inline constexpr std::int16_t kFormulaFailed = -1;
inline constexpr std::int16_t kFormulaNone = -2;

// What the formulas need of a table: find a variable by name (null when
// there is none), its value and input mark, where a failure is told, and the
// profile shift coefficient x, which moves the tip and root diameters out by
// 2·x·m (at 0 every formula is the program's own, bit for bit).
template <class T>
concept VariableTable = requires(T& t, const char* name, typename T::Variable& v) {
  { t.find(name) } -> std::same_as<typename T::Variable*>;
  { T::value(v) } -> std::same_as<double&>;
  { T::input(v) } -> std::convertible_to<bool>;
  t.own_missing(name);  // the routine's own variable
  t.some_missing();     // a variable an alternative needs
  { t.shift() } -> std::convertible_to<double>;
};

// The order of one recalculation pass: the module first, then the pitch
// diameter and the teeth, so that one pass is enough for every input pair.
inline constexpr std::array<Quantity, kQuantities> kPassOrder = {
    Quantity::m,  Quantity::D,  Quantity::z,  Quantity::Da, Quantity::Df, Quantity::ha, Quantity::hf,
    Quantity::h,  Quantity::ca, Quantity::t,  Quantity::b,  Quantity::alfa, Quantity::tb};

namespace formula {

// The engine's own cosine (gear/math.hpp): the same bits on every machine,
// the browser's too.
inline double cos20() { return math::cos(kAlfa20); }

template <VariableTable T>
typename T::Variable* own(T& t, const char* name) {
  typename T::Variable* p = t.find(name);
  if (p == nullptr) t.own_missing(name);
  return p;
}

template <VariableTable T>
std::int16_t missing(T& t) {
  t.some_missing();
  return kFormulaFailed;
}

template <VariableTable T>
std::int16_t store(typename T::Variable* p, double v) {
  T::value(*p) = v;
  return kFormulaDone;
}

template <VariableTable T>
std::int16_t none(typename T::Variable* p) {
  T::value(*p) = 0.0;
  return kFormulaNone;
}

template <VariableTable T>
double value(typename T::Variable* p) {
  return T::value(*p);
}

// cos β of a table that knows a helix angle (the engine's, for a helical
// gear, whose m is the normal module): the reference circle is then z / cos β
// modules. A table without one, as the program's form, is a spur gear's.
template <class T>
double helix_cos(const T& t) {
  if constexpr (requires { t.helix(); }) return t.helix();
  else return 1.0;
}
// The teeth on the reference circle, in modules: z itself at cos β = 1.
inline double on_reference(double z, double cos_beta) { return cos_beta != 1.0 ? z / cos_beta : z; }

// A diameter of the unshifted gear moved by the profile shift, and back;
// untouched at 0.
inline double shifted(double v, double m, double x) { return x != 0.0 ? v + 2.0 * x * m : v; }
inline double unshifted(double v, double m, double x) { return x != 0.0 ? v - 2.0 * x * m : v; }

// The quantities that follow from the module alone: value = f(m) when m is present.
template <VariableTable T, class F>
std::int16_t from_m(T& t, const char* name, F f) {
  auto* p = own(t, name);
  if (p == nullptr) return kFormulaFailed;
  if (T::input(*p)) return kFormulaDone;
  auto* m = t.find("m");
  if (m == nullptr) return missing(t);
  if (value<T>(m) != 0.0) return store<T>(p, f(value<T>(m)));
  return none<T>(p);
}

// The quantities of the module and the pitch diameter: value = f(m, D)
// when both are present.
template <VariableTable T, class F>
std::int16_t from_m_and_d(T& t, const char* name, F f) {
  auto* p = own(t, name);
  if (p == nullptr) return kFormulaFailed;
  if (T::input(*p)) return kFormulaDone;
  auto* m = t.find("m");
  auto* d = t.find("D");
  if (m == nullptr || d == nullptr) return missing(t);
  if (value<T>(d) != 0.0 && value<T>(m) != 0.0) return store<T>(p, f(value<T>(m), value<T>(d)));
  return none<T>(p);
}

// From the module when it is present, else from the pitch when that is (an
// entered pitch; the form computes it from m).
template <VariableTable T, class FromM, class FromT>
std::int16_t from_m_or_t(T& t, const char* name, FromM from_m, FromT from_t) {
  auto* p = own(t, name);
  if (p == nullptr) return kFormulaFailed;
  if (T::input(*p)) return kFormulaDone;
  auto* m = t.find("m");
  if (m == nullptr) return missing(t);
  if (value<T>(m) != 0.0) return store<T>(p, from_m(value<T>(m)));
  auto* pitch = t.find("t");
  if (pitch == nullptr) return missing(t);
  if (value<T>(pitch) != 0.0) return store<T>(p, from_t(value<T>(pitch)));
  return none<T>(p);
}

}  // namespace formula

// m: D / z, Da / (z + 2 + 2x), Df / (z − 2.5 + 2x), t / π (z / cos β for z
// with a helix). z is looked up
// anew for each of the first three; a teeth term of zero ends the routine
// with no module, without trying the pitch.
template <VariableTable T>
std::int16_t formula_m(T& t) {
  using namespace formula;
  auto* m = own(t, "m");
  if (m == nullptr) return kFormulaFailed;
  if (T::input(*m)) return kFormulaDone;
  const double x = t.shift(), c = helix_cos(t);
  {
    auto* z = t.find("z");
    auto* d = t.find("D");
    if (z == nullptr || d == nullptr) return missing(t);
    if (value<T>(d) != 0.0 && value<T>(z) != 0.0) return store<T>(m, value<T>(d) / on_reference(value<T>(z), c));
  }
  {
    auto* z = t.find("z");
    auto* da = t.find("Da");
    if (z == nullptr || da == nullptr) return missing(t);
    if (value<T>(da) != 0.0 && value<T>(z) != 0.0) {
      double teeth = on_reference(value<T>(z), c) + 2.0;
      if (x != 0.0) teeth = teeth + 2.0 * x;
      if (teeth == 0.0) return none<T>(m);
      return store<T>(m, value<T>(da) / teeth);
    }
  }
  {
    auto* z = t.find("z");
    auto* df = t.find("Df");
    if (z == nullptr || df == nullptr) return missing(t);
    if (value<T>(df) != 0.0 && value<T>(z) != 0.0) {
      double teeth = on_reference(value<T>(z), c) - 2.5;
      if (x != 0.0) teeth = teeth + 2.0 * x;
      if (teeth == 0.0) return none<T>(m);
      return store<T>(m, value<T>(df) / teeth);
    }
  }
  auto* pitch = t.find("t");
  if (pitch == nullptr) return missing(t);
  if (value<T>(pitch) != 0.0) return store<T>(m, value<T>(pitch) / kPi);
  return none<T>(m);
}

// D: m · z (/ cos β), Da − 2m (− 2xm), Df + 2.5m (− 2xm); m is looked up once, for all three.
template <VariableTable T>
std::int16_t formula_d(T& t) {
  using namespace formula;
  auto* d = own(t, "D");
  if (d == nullptr) return kFormulaFailed;
  if (T::input(*d)) return kFormulaDone;
  const double x = t.shift();
  auto* z = t.find("z");
  auto* m = t.find("m");
  if (z == nullptr || m == nullptr) return missing(t);
  const double mv = value<T>(m);
  if (value<T>(z) != 0.0 && mv != 0.0) return store<T>(d, mv * on_reference(value<T>(z), helix_cos(t)));
  auto* da = t.find("Da");
  if (da == nullptr) return missing(t);
  if (value<T>(da) != 0.0 && mv != 0.0) return store<T>(d, unshifted(value<T>(da) - 2.0 * mv, mv, x));
  auto* df = t.find("Df");
  if (df == nullptr) return missing(t);
  if (value<T>(df) != 0.0 && mv != 0.0) return store<T>(d, unshifted(value<T>(df) + 2.5 * mv, mv, x));
  return none<T>(d);
}

// z: D / m (· cos β); with D zero that is 0.0, and still done.
template <VariableTable T>
std::int16_t formula_z(T& t) {
  using namespace formula;
  auto* z = own(t, "z");
  if (z == nullptr) return kFormulaFailed;
  if (T::input(*z)) return kFormulaDone;
  auto* m = t.find("m");
  auto* d = t.find("D");
  if (m == nullptr || d == nullptr) return missing(t);
  const double c = helix_cos(t);
  if (value<T>(m) != 0.0) return store<T>(z, c != 1.0 ? value<T>(d) / value<T>(m) * c : value<T>(d) / value<T>(m));
  return none<T>(z);
}

// Da: D + 2m (+ 2xm).
template <VariableTable T>
std::int16_t formula_da(T& t) {
  const double x = t.shift();
  return formula::from_m_and_d(t, "Da", [x](double m, double d) { return formula::shifted(d + 2.0 * m, m, x); });
}

// Df: D − 2.5m (+ 2xm).
template <VariableTable T>
std::int16_t formula_df(T& t) {
  const double x = t.shift();
  return formula::from_m_and_d(t, "Df", [x](double m, double d) { return formula::shifted(d - 2.5 * m, m, x); });
}

template <VariableTable T>
std::int16_t formula_ha(T& t) {
  return formula::from_m(t, "ha", [](double m) { return m; });
}
template <VariableTable T>
std::int16_t formula_hf(T& t) {
  return formula::from_m(t, "hf", [](double m) { return 1.25 * m; });
}
template <VariableTable T>
std::int16_t formula_h(T& t) {
  return formula::from_m(t, "h", [](double m) { return 2.25 * m; });
}
template <VariableTable T>
std::int16_t formula_ca(T& t) {
  return formula::from_m(t, "ca", [](double m) { return 0.25 * m; });
}
template <VariableTable T>
std::int16_t formula_t(T& t) {
  return formula::from_m(t, "t", [](double m) { return kPi * m; });
}

// b: (m · π) · 0.5, or t · 0.5 when only the pitch is there.
template <VariableTable T>
std::int16_t formula_b(T& t) {
  return formula::from_m_or_t(
      t, "b", [](double m) { return (m * kPi) * 0.5; }, [](double pitch) { return pitch * 0.5; });
}

// alfa: always 20 degrees; the base pitch takes the cosine of 20° itself.
template <VariableTable T>
std::int16_t formula_alfa(T& t) {
  using namespace formula;
  auto* alfa = own(t, "alfa");
  if (alfa == nullptr) return kFormulaFailed;
  if (T::input(*alfa)) return kFormulaDone;
  return store<T>(alfa, 20.0);
}

// tb: cos 20° · (m · π), or cos 20° · t.
template <VariableTable T>
std::int16_t formula_tb(T& t) {
  using formula::cos20;
  return formula::from_m_or_t(
      t, "tb", [](double m) { return cos20() * (m * kPi); }, [](double pitch) { return cos20() * pitch; });
}

// The formula of q over the table.
template <VariableTable T>
std::int16_t formula_of(Quantity q, T& t) {
  switch (q) {
    case Quantity::m: return formula_m(t);
    case Quantity::ha: return formula_ha(t);
    case Quantity::hf: return formula_hf(t);
    case Quantity::h: return formula_h(t);
    case Quantity::ca: return formula_ca(t);
    case Quantity::D: return formula_d(t);
    case Quantity::Da: return formula_da(t);
    case Quantity::Df: return formula_df(t);
    case Quantity::z: return formula_z(t);
    case Quantity::t: return formula_t(t);
    case Quantity::b: return formula_b(t);
    case Quantity::alfa: return formula_alfa(t);
    case Quantity::tb: return formula_tb(t);
  }
  return kFormulaFailed;
}

// The engine's own table: the thirteen values with their input marks, where
// every variable is found (by the form's comparison of names).
class ValueTable {
 public:
  struct Variable {
    double value = 0.0;
    bool input = false;
  };

  // cos_beta: of a helical gear's helix angle, m being the normal module.
  explicit ValueTable(double x = 0.0, double cos_beta = 1.0) : x_(x), cos_beta_(cos_beta) {}

  Variable* find(const char* name) {
    const int slot = quantity_slot(name);
    return slot < 0 ? nullptr : &slots_[static_cast<std::size_t>(slot)];
  }
  static double& value(Variable& v) { return v.value; }
  static bool input(const Variable& v) { return v.input; }
  void own_missing(const char*) {}  // never: all thirteen are there
  void some_missing() {}
  double shift() const { return x_; }
  double helix() const { return cos_beta_; }

  Variable& operator[](Quantity q) { return slots_[index_of(q)]; }
  const Variable& operator[](Quantity q) const { return slots_[index_of(q)]; }

  // One pass: every computed value 0.0, then each formula once in kPassOrder.
  void recalculate();

 private:
  std::array<Variable, kQuantities> slots_{};
  double x_;
  double cos_beta_;
};

}  // namespace ratolin
