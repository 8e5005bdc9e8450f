#include "lang/tr.hpp"

#include <cstring>
#include <optional>

namespace ratolin {

namespace {

Language g_language = Language::cs;
std::optional<Catalogue> g_catalogue;

}  // namespace

const char* tr(const char* cp852, std::size_t max_length) {
  if (!g_catalogue || cp852 == nullptr) return cp852;
  const char* text = g_catalogue->find(std::string_view(cp852, strnlen(cp852, max_length)));
  return text != nullptr ? text : cp852;
}

const char* tr_utf8(const char* utf8) {
  if (!g_catalogue || utf8 == nullptr) return utf8;
  const char* text = g_catalogue->find_utf8(utf8);
  return text != nullptr ? text : utf8;
}

std::string tr_said(std::string_view utf8) { return g_catalogue ? g_catalogue->said(utf8) : std::string(utf8); }

Language current_language() { return g_language; }

void speak(Language language, Catalogue catalogue) {
  g_language = language;
  g_catalogue.reset();
  if (language != Language::cs) g_catalogue.emplace(std::move(catalogue));
}

const Catalogue* current_catalogue() { return g_catalogue ? &*g_catalogue : nullptr; }

std::string localized_name(std::string_view name) {
  std::string out(name);
  if (g_language == Language::cs) return out;
  std::size_t dot = out.rfind('.');
  if (dot == std::string::npos) dot = out.size();
  out.insert(dot, "." + std::string(language_code(g_language)));
  return out;
}

std::string catalogue_path(std::string_view dir, Language language) {
  std::string out(dir);
  if (!out.empty() && out.back() != '/') out += '/';
  return out + std::string(language_code(language)) + "/LC_MESSAGES/ratolin.mo";
}

void reset_language() {
  g_language = Language::cs;
  g_catalogue.reset();
}

}  // namespace ratolin
