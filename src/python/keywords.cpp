#include "python/keywords.hpp"

#include <algorithm>
#include <charconv>

#include "cli/command.hpp"

namespace ratolin::python {

namespace py = pybind11;

namespace {

std::string text_of(const std::string& key, py::handle v) {
  std::string text;
  if (py::isinstance<py::str>(v)) {
    text = v.cast<std::string>();
  } else if (py::isinstance<py::bool_>(v)) {
    throw py::type_error(key + "=" + py::repr(v).cast<std::string>() + ": a number or its text, not a truth value");
  } else if (PyLong_Check(v.ptr())) {
    text = py::str(v).cast<std::string>();
  } else if (PyFloat_Check(v.ptr())) {
    text = typed_number(v.cast<double>());
  } else if (py::hasattr(v, "__index__")) {  // numpy's integers
    text = py::str(py::reinterpret_steal<py::object>(PyNumber_Index(v.ptr()))).cast<std::string>();
  } else if (py::hasattr(v, "__float__")) {
    text = typed_number(py::float_(py::reinterpret_borrow<py::object>(v)).cast<double>());
  } else {
    throw py::type_error(key + "=" + py::repr(v).cast<std::string>() + ": a number or its text is expected");
  }
  // getopt reads C strings: a NUL would end the argument early, unseen.
  if (text.find('\0') != std::string::npos) throw py::value_error(key + ": a value with a NUL character");
  return text;
}

bool is_list(py::handle v) {
  return !py::isinstance<py::str>(v) && !py::isinstance<py::bytes>(v) && py::isinstance<py::iterable>(v);
}

// The option a keyword stands for: its name with "_" for "-" (change_gears).
const cli::LongOption* computing_option(std::string key) {
  std::replace(key.begin(), key.end(), '_', '-');
  for (const cli::LongOption& o : cli::computing_options())
    if (key == o.name) return &o;
  return nullptr;
}

// A switch is True or False; an option's value is its text, or the items
// of a list with commas between, as ratolin-calc takes a list.
void add_option(const cli::LongOption& o, const std::string& key, py::handle v, std::vector<std::string>& options) {
  if (!o.value) {
    if (!py::isinstance<py::bool_>(v))
      throw py::type_error(key + "=" + py::repr(v).cast<std::string>() + ": True or False (--" + o.name + ")");
    if (v.cast<bool>()) options.push_back(std::string("--") + o.name);
    return;
  }
  std::string text;
  if (is_list(v)) {
    for (py::handle one : v) text += (text.empty() ? "" : ",") + text_of(key, one);
  } else {
    text = text_of(key, v);
  }
  options.push_back(std::string("--") + o.name + "=" + text);
}

}  // namespace

std::string typed_number(double v) {
  char buf[512];  // the longest fixed form of a double is 327 characters
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return "nan";
  return {buf, end};
}

std::vector<std::string> arguments_of(const py::kwargs& kw, bool lists) {
  std::vector<std::string> options, operands;
  for (auto [k, v] : kw) {
    const std::string key = k.cast<std::string>();
    if (key.find('\0') != std::string::npos) throw py::value_error("a keyword with a NUL character");
    if (v.is_none()) continue;
    if (key == "series") {
      if (!py::isinstance<py::str>(v)) throw py::type_error("series is \"A\", \"B\" or \"own\"");
      options.insert(options.begin(), {"-s", text_of(key, v)});
      continue;
    }
    if (const cli::LongOption* o = computing_option(key)) {
      add_option(*o, key, v, options);
      continue;
    }
    if (!is_list(v)) {
      operands.push_back(key + "=" + text_of(key, v));
      continue;
    }
    if (!lists)
      throw py::type_error(key + "=" + py::repr(v).cast<std::string>() +
                           ": ratolin.gear() computes one gear; lists and ranges are for ratolin.table()");
    for (py::handle one : v) operands.push_back(key + "=" + text_of(key, one));
  }
  // Whatever a keyword looks like, it is an input, never an option.
  options.emplace_back("--");
  options.insert(options.end(), operands.begin(), operands.end());
  return options;
}

}  // namespace ratolin::python
