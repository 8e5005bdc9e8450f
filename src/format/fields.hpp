// One row of ratolin-calc's json as its keys and values, in the order the
// json writes them. The json writer and the Python module both take a row
// from here, so a column or key added to the table reaches both at once.
#pragma once

#include <string>
#include <vector>

#include "format/sheet.hpp"
#include "gear/solve.hpp"

namespace ratolin::format {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void text(const char* key, const std::string& value) = 0;
  virtual void names(const char* key, const std::vector<std::string>& value) = 0;
  // A value that is not finite is none (json null).
  virtual void number(const char* key, double value) = 0;
  virtual void flag(const char* key, bool value) = 0;
  // Why a value is missing; empty: none (json null), where there is one.
  virtual void reason(const char* key, const std::string& why) = 0;
  // Why the indicators are lit and what holds only just, in the order the
  // text format says it, in the language spoken.
  virtual void findings(const char* key, const std::vector<Finding>& value) = 0;
};

// Every field of a solved row, in order.
void visit_fields(const Sheet& s, const Request& r, const Result& g, FieldVisitor& v);

// Every field any row may have, in the same order, each by the call its
// values come by, with a stand-in value (none, no, empty): the keys and
// their kinds for whoever names them before a gear is solved (the typing
// stubs). A column that has a text gives it as text here, though a row
// without one gives it as a number that is none.
void visit_every_field(FieldVisitor& v);

}  // namespace ratolin::format
