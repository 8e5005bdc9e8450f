// import ratolin: the gear engine for Python, through ratolin-calc's reader
// and its json's fields, so the module takes every input ratolin-calc
// takes and gives every value its json gives, the same double for double.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "cli/output.hpp"
#include "drawing/drawing.hpp"
#include "format/columns.hpp"
#include "format/fields.hpp"
#include "gear/numbers.hpp"
#include "gear/worded.hpp"
#include "lang/tr.hpp"
#include "platform/dos/catalogue_file.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/dos/stream.hpp"
#include "python/keywords.hpp"
#include "python/polyline.hpp"
#include "python/solved.hpp"

namespace py = pybind11;
using namespace ratolin;
using ratolin::python::SolvedGear;

namespace {

py::object field(const SolvedGear& g, const std::string& key) {
  PyObject* v = PyDict_GetItemString(g.fields.ptr(), key.c_str());
  if (v == nullptr) throw py::attribute_error("'ratolin.Gear' object has no attribute '" + key + "'");
  return py::reinterpret_borrow<py::object>(v);
}

// As the call that gives the gear again: the series and the inputs.
std::string repr_of(const SolvedGear& g) {
  std::string t = std::string("ratolin.gear(series='") + series_key(g.command.series) + "'";
  auto add = [&](const std::string& key) {
    py::object v = py::reinterpret_borrow<py::object>(PyDict_GetItemString(g.fields.ptr(), key.c_str()));
    if (v && !v.is_none()) t += ", " + key + "=" + shortest_number(v.cast<double>());
  };
  for (const std::string& name : cli::entered_names(g.command)) add(name);
  const Result& r = g.result;
  if (r.gear.x != 0) add("x");
  if (r.mate) {
    add("z2");
    if (r.mate->gear.x != 0) add("x2");
  }
  return t + ")";
}

py::object points_of(const std::vector<Point>& points) {
  try {
    py::module_::import("numpy");
  } catch (const py::error_already_set&) {
    py::list l;
    for (const Point& p : points) l.append(py::make_tuple(p.x, p.y));
    return l;
  }
  py::array_t<double> a({static_cast<py::ssize_t>(points.size()), py::ssize_t{2}});
  auto at = a.mutable_unchecked<2>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    at(i, 0) = points[i].x;
    at(i, 1) = points[i].y;
  }
  return a;
}

py::object outline(const SolvedGear& g, bool mate) {
  PairShape shape;
  std::vector<Point> points;
  std::string why;
  {
    py::gil_scoped_release unlocked;
    why = shape_of(g.result, shape);
    if (why.empty() && (!mate || shape.count == 2)) points = python::polyline_of(mate ? shape.second : shape.first);
  }
  if (!why.empty()) python::refuse(why);
  if (mate && shape.count != 2) throw py::value_error("the gear has no mate (z2= gives one)");
  return points_of(points);
}

std::string drawing(const SolvedGear& g, cli::Format format) {
  cli::Command c = g.command;
  c.format = format;
  Drawing d;
  MemoryStream out;
  std::string why;
  {
    py::gil_scoped_release unlocked;
    why = cli::prepare_drawing(c, d);
    if (why.empty()) cli::write_drawing(c, d, out);
  }
  if (!why.empty()) python::refuse(why);
  return std::move(out.text);
}

// The language the environment asks for, as ratolin-calc speaks it: the
// catalogues of the build beside the module's directory, else where the
// install put them from the interpreter's directory of modules
// (lib/python3/dist-packages and the like, three below the prefix).
void speak_as_wished() {
  Dl_info self{};
  std::string dir;
  if (dladdr(reinterpret_cast<void*>(&speak_as_wished), &self) != 0 && self.dli_fname != nullptr) {
    dir = self.dli_fname;
    dir.erase(dir.rfind('/') + 1);
  }
  const std::string dirs[] = {dir + "../locale", dir + "../../../" RATOLIN_LOCALEDIR};
  if (std::string refused = speak_wished(dirs); !refused.empty())
    PyErr_WarnEx(PyExc_RuntimeWarning,
                 tr_said(worded("RATOLIN_LANG=%s: takový jazyk neznám, jazyky jsou cs a en", {visible_argument(refused)}))
                     .c_str(),
                 1);
}

py::dict captions() {
  py::dict out;
  for (const format::Column& c : format::columns()) {
    std::string caption = tr_utf8(c.caption);
    if (std::size_t at = caption.find('#'); at != std::string::npos) caption.replace(at, 1, "k");
    out[c.key] = *c.unit == '\0' ? caption : caption + " [" + c.unit + "]";  // a yes-or-no or a text has none
  }
  for (const IndicatorName& i : kIndicatorNames) out[i.name] = tr_utf8(i.caption);
  return out;
}

// Each key and the kind of value it has: text, names, number, flag,
// reason or findings.
class FieldKinds : public format::FieldVisitor {
 public:
  py::list out;
  void text(const char* key, const std::string&) override { add(key, "text"); }
  void names(const char* key, const std::vector<std::string>&) override { add(key, "names"); }
  void number(const char* key, double) override { add(key, "number"); }
  void flag(const char* key, bool) override { add(key, "flag"); }
  void reason(const char* key, const std::string&) override { add(key, "reason"); }
  void findings(const char* key, const std::vector<Finding>&) override { add(key, "findings"); }

 private:
  void add(const char* key, const char* kind) { out.append(py::make_tuple(key, kind)); }
};

constexpr const char* kModuleDoc = R"(The gear engine of Ratolin: a spur gear of the basic rack (20°, addendum m,
dedendum 1.25·m, root fillet 0.38·m) from two of its quantities.

    >>> import ratolin
    >>> g = ratolin.gear(z=20, m=2)
    >>> g.Da, g.Wk, g.k
    (44.0, 15.32087875196761, 3.0)
    >>> rows = ratolin.table(z=range(17, 61), m=2)   # pandas.DataFrame(rows)

The keywords are ratolin-calc's inputs and the values are its json's, the
same double for double: see ratolin-calc(1) for every name.)";

constexpr const char* kGearDoc = R"(gear(**inputs) -> Gear

One gear from ratolin-calc's inputs, as keywords:

  two of one variant   z m, D m, Da m, Df m, D z, Da z, Df z
                       (a value as the form takes it: at most 1000, z whole,
                       rounded to four decimals; a number or its text)
  series               "A" (the default), "B" or "own": a module typed with
                       A or B must be one of the series
  x                    profile shift coefficient, -1 to 2
  dp                   pin diameter (default 1.728·m)
  z2, x2               a mate of the same module, and its profile shift
  Wk with k and z      the module from a span over k teeth ...
  M with dp and z      ... or from a dimension over two pins

ratolin.gear(z=20, m=2), ratolin.gear(Da=44.11, z=20, series="A"),
ratolin.gear(z=12, m=2, x=0.3, z2=30), ratolin.gear(Wk=15.3209, k=3, z=20),
ratolin.gear(z=52, m=2, machine=True).

Raises ValueError with the engine's reason when the inputs are refused, and
TypeError for a value that is not a number or its text (a list is for
table()). A gear that is "Nesmyslný výsledek" is returned with bv True.

Every keyword, as ratolin-calc takes it (ratolin-calc(1) says what each is):
)";

// Words after a lead, in lines of at most 78 characters, the next ones indented.
std::string wrapped(const std::string& lead, const std::vector<std::string>& words) {
  std::string out, line = lead;
  for (const std::string& w : words) {
    if (line.size() + 1 + w.size() > 78 && line.size() > lead.size()) {
      out += line + "\n";
      line = std::string(lead.size(), ' ');
    }
    line += " " + w;
  }
  return out + line + "\n";
}

// The keywords from ratolin-calc's own tables, so that a new input is named
// here the build it is read.
std::string keyword_list() {
  std::vector<std::string> inputs;
  for (const std::string& n : cli::input_keywords()) inputs.push_back(n + ",");
  inputs.emplace_back("series;");
  for (const cli::LongOption& o : cli::computing_options()) {
    std::string key = o.name;
    std::replace(key.begin(), key.end(), '-', '_');
    inputs.push_back(key + (o.value ? "=..." : "=True") + " (--" + o.name + "),");
  }
  inputs.back().pop_back();
  return wrapped(" ", inputs);
}

constexpr const char* kTableDoc = R"(table(**inputs) -> list[dict]

Every combination of the inputs as rows, in ratolin-calc's order: each
keyword of gear() takes one value, a list, a range or any iterable, and the
inputs' texts take "FROM..TO" as ratolin-calc does. A row is a dict of the
same keys and values as Gear.as_dict(); pandas.DataFrame(rows) takes them as
they are. The engine works with the GIL released, so other Python threads
run meanwhile. ValueError with the engine's reason at the first row refused.

    rows = ratolin.table(z=range(17, 61), m=2)
    rows = ratolin.table(z=12, m=2, x=[0, 0.1, 0.2, 0.3])
)";

constexpr const char* kGearClassDoc = R"(A solved gear: ratolin-calc's json keys as attributes.

series, inputs           the series ("A", "B", "own") and the names entered
m ha hf h ca D Da Df z t b alfa tb
                         the thirteen quantities of the program's form
db dFf s sa k k_min k_max Wk Wk_why dp M M_why dp_min dp_max dp_std M_std x
                         inspection: base circle, where the involute begins,
                         tooth thickness on the reference and tip circles,
                         the k that can be measured and the span Wk over k
                         teeth, dimension M over two pins of diameter dp,
                         the pins that can be used and the set's choice,
                         the shift; Wk_why, M_why: why none (else None)
z2 x2 a aw alfa_w y k_tip i eps_a Da1 c c2 db2 s2 sa2 k2 Wk2 Wk2_why M2 M2_why
Da2 Df2                  with a mate only: the pair with the tips it has
                         (Da1, Da2; Da stays the gear's own) and its bottom
                         clearances, and the mate
beta hand bw mt alfa_t beta_b zn pz sn san bw_min Mb Mb_why Mb_std
                         with beta= only: a helical gear (m is the normal
                         module, dp and dp_min … dp_std are of balls, M and
                         M_std None); eps_b eps_g Mb2 Mb2_why with its mate
rack_a rack_p rack_s rack_h travel eps_a
                         with z2="rack" only: the rack and its mesh
bz bm bv bp              the indicators, True when lit
findings                 why they are lit, as the text says it, and the
                         warnings: a list of {"indicator", "text"}, the
                         indicator None for a warning (reasons has the
                         others by key)
m_below m_above          a computed module out of series: the series'
                         neighbours (else None)

A value that does not exist is None. captions() says what each key is;
reasons gives what lights each indicator; g["key"] works as g.key does.

Only where they were asked for (allowances As=, As2=, Aa=; an
identification from Wk2=; machine=True):
)";

// The keys of the parts given only when asked for, from the column table.
std::string asked_for_keys() {
  std::string out;
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < format::columns().size(); ++i) {
    const format::Column& c = format::columns()[i];
    if (c.part <= format::Part::pair) continue;
    keys.emplace_back(c.key);
    if (i + 1 == format::columns().size() || format::columns()[i + 1].part != c.part) {
      out += wrapped(std::string("  ") + format::part_key(c.part) + ":", keys);
      keys.clear();
    }
  }
  return out;
}

}  // namespace

PYBIND11_MODULE(ratolin, m) {
  speak_as_wished();
  // Each docstring's first line is its signature, in the words of the stubs.
  py::options options;
  options.disable_function_signatures();
  m.doc() = kModuleDoc;
  m.attr("__version__") = RATOLIN_VERSION;

  static const std::string class_doc = kGearClassDoc + asked_for_keys();
  py::class_<SolvedGear>(m, "Gear", class_doc.c_str())
      .def("__getattr__", &field, py::arg("name"), "__getattr__(name) -> the value of a json key")
      .def(
          "__getitem__",
          [](const SolvedGear& g, const std::string& key) {
            PyObject* v = PyDict_GetItemString(g.fields.ptr(), key.c_str());
            if (v == nullptr) throw py::key_error(key);
            return py::reinterpret_borrow<py::object>(v);
          },
          "__getitem__(key) -> the value of a json key, g[\"Da\"] as g.Da")
      .def("__dir__", [](py::object self) {
        py::list names = py::module_::import("builtins").attr("object").attr("__dir__")(self);
        for (auto kv : self.cast<const SolvedGear&>().fields) names.append(kv.first);
        return names;
      })
      .def("__repr__", &repr_of)
      .def("as_dict", [](const SolvedGear& g) { return py::reinterpret_steal<py::dict>(PyDict_Copy(g.fields.ptr())); },
           "as_dict() -> dict\n\nThe gear as ratolin-calc's json object: the same keys, in order, and values.")
      .def_property_readonly("reasons", [](const SolvedGear& g) { return python::reasons_of(g.result); },
                             "What the engine says of each lit indicator, by its key: the reasons that\n"
                             "light it and what to do about it, as the text format gives them.")
      .def_property_readonly("sound", [](const SolvedGear& g) { return g.result.sound(); },
                             "A gear that can be made, meshed and measured: not \"Nesmyslný výsledek\".")
      .def("outline", &outline, py::arg("mate") = false,
           "outline(mate=False) -> numpy array (N, 2), or a list of (x, y) without numpy\n\n"
           "The closed outline [mm] as the rack cutter makes it, counter-clockwise, the last\n"
           "point the first again: the gear about the origin, a tooth along +x when it has\n"
           "a mate (else pointing up); mate=True the mate's, about (aw, 0), meshed without\n"
           "backlash. Chords within 0.1 µm of the true curves. ValueError with the\n"
           "engine's reason for a gear it cannot cut.")
      .def("svg", [](const SolvedGear& g) { return drawing(g, cli::Format::svg); },
           "svg() -> str\n\nThe drawing as ratolin-calc -f svg writes it (1:1, millimetres).")
      .def("dxf", [](const SolvedGear& g) { return drawing(g, cli::Format::dxf); },
           "dxf() -> str\n\nThe outline for CAD as ratolin-calc -f dxf writes it (AutoCAD 2000, millimetres).");

  // pybind11 keeps the docstring's pointer: the text lives as long as the module.
  static const std::string gear_doc = kGearDoc + keyword_list();
  m.def(
      "gear",
      [](py::kwargs kw) { return python::solve_one(python::command_of(python::arguments_of(kw, false))); },
      gear_doc.c_str());
  m.def(
      "table", [](py::kwargs kw) { return python::solve_table(python::command_of(python::arguments_of(kw, true))); },
      kTableDoc);
  m.def("captions", &captions,
        "captions() -> dict[str, str]\n\nWhat each key is, with its unit, in the locale's language (Czech or English).");
  // For the typing stubs: every key a gear may have with the kind of its
  // value, and where each column stands (the form's values always exist).
  m.def("_fields", [] {
    FieldKinds kinds;
    format::visit_every_field(kinds);
    return kinds.out;
  });
  m.def("_options", [] {
    py::list out;
    for (const cli::LongOption& o : cli::computing_options()) out.append(py::make_tuple(o.name, o.value));
    return out;
  });
  m.def("_parts", [] {
    py::dict out;
    for (const format::Column& c : format::columns()) out[c.key] = format::part_key(c.part);
    return out;
  });
}
