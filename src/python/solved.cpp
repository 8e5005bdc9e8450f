#include "python/solved.hpp"

#include <cmath>
#include <unordered_map>

#include "format/fields.hpp"
#include "lang/tr.hpp"

namespace ratolin::python {

namespace py = pybind11;

namespace {

// The rows solved between two turns with the GIL: a bounded batch, so that
// a long table holds little besides its dicts.
constexpr std::size_t kBatch = 4096;

// The json keys are the table's own constant strings: each made a Python
// string once per call.
class DictFields : public format::FieldVisitor {
 public:
  explicit DictFields(std::unordered_map<const char*, py::object>& keys) : keys_(keys) {}
  py::dict dict;

  void text(const char* key, const std::string& value) override { set(key, py::str(value)); }
  void names(const char* key, const std::vector<std::string>& value) override {
    py::list l;
    for (const std::string& n : value) l.append(py::str(n));
    set(key, l);
  }
  void number(const char* key, double value) override {
    set(key, std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none()));
  }
  void flag(const char* key, bool value) override { set(key, py::bool_(value)); }
  void reason(const char* key, const std::string& why) override {
    set(key, why.empty() ? py::object(py::none()) : py::object(py::str(why)));
  }
  void findings(const char* key, const std::vector<Finding>& value) override {
    py::list l;
    for (const Finding& f : value) {
      py::dict d;
      // A warning lights no indicator: None.
      d["indicator"] = f.indicator ? py::object(py::str(kIndicatorNames[index_of(*f.indicator)].name)) : py::none();
      d["text"] = py::str(f.text);
      l.append(d);
    }
    set(key, l);
  }

 private:
  void set(const char* key, const py::object& value) {
    auto [at, made] = keys_.try_emplace(key);
    if (made) at->second = py::reinterpret_steal<py::object>(PyUnicode_InternFromString(key));
    if (PyDict_SetItem(dict.ptr(), at->second.ptr(), value.ptr()) != 0) throw py::error_already_set();
  }
  std::unordered_map<const char*, py::object>& keys_;
};

py::dict dict_of(const format::Sheet& s, const Request& r, const Result& g,
                 std::unordered_map<const char*, py::object>& keys) {
  DictFields d(keys);
  format::visit_fields(s, r, g, d);
  return d.dict;
}

}  // namespace

void refuse(const std::string& why) { throw py::value_error(tr_said(why)); }

cli::Command command_of(const std::vector<std::string>& args) {
  cli::Command c;
  if (std::string why = cli::read_command(args, c); !why.empty()) refuse(why);
  return c;
}

py::dict reasons_of(const Result& g) {
  py::dict out;
  for (std::size_t i = 0; i < kIndicators; ++i)
    if (g.lit[i]) out[kIndicatorNames[i].name] = py::list();
  for (const Finding& f : g.findings) {
    if (!f.indicator) continue;  // a warning lights none (in "findings", its indicator None)
    const char* key = kIndicatorNames[index_of(*f.indicator)].name;
    if (!out.contains(key)) out[key] = py::list();
    out[key].cast<py::list>().append(py::str(tr_said(f.text)));
  }
  return out;
}

SolvedGear solve_one(const cli::Command& c) {
  std::vector<cli::Row> rows;
  cli::for_each_row(c, [&](const cli::Row& row) {
    rows.push_back(row);
    return rows.size() < 2;
  });
  if (rows.size() != 1)
    throw py::value_error("ratolin.gear() computes one gear; lists and ranges are for ratolin.table()");
  // What the fields need of the command is taken before solving, so it goes no further.
  const Request r = cli::request_of(c, rows[0]);
  const format::Sheet sheet = cli::sheet_of(c, true);
  SolvedGear out{c, solve(r), {}};
  if (!out.result.refused.empty()) refuse(out.result.refused);
  std::unordered_map<const char*, py::object> keys;
  out.fields = dict_of(sheet, r, out.result, keys);
  return out;
}

py::list solve_table(const cli::Command& c) {
  const format::Sheet sheet = cli::sheet_of(c, true);
  std::unordered_map<const char*, py::object> keys;
  py::list out;
  std::vector<Request> batch;
  std::vector<Result> solved;
  batch.reserve(kBatch);
  solved.reserve(kBatch);
  auto flush = [&] {
    {
      py::gil_scoped_release unlocked;
      solved.clear();
      for (const Request& r : batch) {
        solved.push_back(solve(r));
        if (!solved.back().refused.empty()) break;
      }
    }
    for (std::size_t i = 0; i < solved.size(); ++i) {
      if (!solved[i].refused.empty()) refuse(solved[i].refused);
      out.append(dict_of(sheet, batch[i], solved[i], keys));
    }
    batch.clear();
  };
  cli::for_each_row(c, [&](const cli::Row& row) {
    batch.push_back(cli::request_of(c, row));
    if (batch.size() == kBatch) flush();
    return true;
  });
  if (!batch.empty()) flush();
  return out;
}

}  // namespace ratolin::python
