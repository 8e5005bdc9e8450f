#include "format/json.hpp"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "format/fields.hpp"
#include "gear/numbers.hpp"
#include "platform/pc/utf8.hpp"

namespace ratolin::format {

namespace {

void append_escape(std::string& out, char32_t unit) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(unit));
  out += buf;
}

// A row's fields as one json object.
class JsonObject : public FieldVisitor {
 public:
  explicit JsonObject(std::string& out) : t_(out) {}
  void text(const char* key, const std::string& value) override { append_json_string(start(key), value); }
  void names(const char* key, const std::vector<std::string>& value) override {
    start(key) += '[';
    for (std::size_t i = 0; i < value.size(); ++i) append_json_string(i == 0 ? t_ : t_ += ',', value[i]);
    t_ += ']';
  }
  void reason(const char* key, const std::string& why) override {
    if (why.empty()) start(key) += "null";
    else append_json_string(start(key), why);
  }
  void number(const char* key, double value) override {
    start(key);
    if (std::isfinite(value)) append_shortest(t_, value);
    else t_ += "null";
  }
  void flag(const char* key, bool value) override { start(key) += value ? "true" : "false"; }
  void findings(const char* key, const std::vector<Finding>& value) override {
    start(key) += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A warning lights no indicator: null.
      const std::optional<Indicator>& lit = value[i].indicator;
      t_.append(i == 0 ? "{\"indicator\":" : ",{\"indicator\":")
          .append(lit ? std::string("\"") + kIndicatorNames[index_of(*lit)].name + "\"" : "null")
          .append(",\"text\":");
      append_json_string(t_, value[i].text);
      t_ += '}';
    }
    t_ += ']';
  }

 private:
  std::string& start(const char* key) {
    t_.append(first_ ? "{\"" : ",\"").append(key).append("\":");
    first_ = false;
    return t_;
  }
  std::string& t_;
  bool first_ = true;
};

}  // namespace

void append_json_string(std::string& out, std::string_view utf8) {
  out += '"';
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    std::size_t n = utf8_length(utf8, i, u);
    if (n == 0) {
      u = 0xFFFD;
      n = 1;
    }
    i += n;
    if (u == '"' || u == '\\') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else if (u > 0xFFFF) {
      u -= 0x10000;
      append_escape(out, 0xD800 + (u >> 10));
      append_escape(out, 0xDC00 + (u & 0x3FF));
    } else {
      append_escape(out, u);
    }
  }
  out += '"';
}

void append_json_object(std::string& out, const Sheet& s, const Request& r, const Result& g) {
  JsonObject object(out);
  visit_fields(s, r, g, object);
  out += '}';
}

}  // namespace ratolin::format
