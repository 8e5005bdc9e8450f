// The program's texts in the language it speaks.
//
// Every text is written in Czech, the program's own language, and shown
// through tr (code page 852, the screen's) or tr_utf8 (standard error, the
// terminal's notices): the Czech text itself until a catalogue is in use,
// its translation after. A text with no translation stays Czech.
//
// A room below the surfaces (the engine, the drawings) says what it says in
// Czech UTF-8, its values put into a format by worded (gear/worded.hpp), and
// the surface that shows it translates the whole with tr_said.
//
// What counts as a text to translate (tools/pot.py collects them): every
// "..."_cp literal of the full-screen program's rooms, every literal with a
// Czech letter in the rooms of UTF-8 texts, and every literal given to tr,
// tr_utf8, to_translate or worded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lang/catalogue.hpp"
#include "lang/language.hpp"

namespace ratolin {

// At most max_length bytes of a text are read (a record's fixed array).
const char* tr(const char* cp852, std::size_t max_length = SIZE_MAX);
const char* tr_utf8(const char* utf8);
// A text a lower room put together (Catalogue::said): Czech, it is itself.
std::string tr_said(std::string_view utf8);

// Marks a text that is kept as it is and translated where it is shown (a
// table's entry, a text a lower room hands on).
constexpr const char* to_translate(const char* text) { return text; }

Language current_language();
// From now on the texts of this catalogue (Czech: none).
void speak(Language language, Catalogue catalogue);
// The catalogue in use, if any (tests read its entries).
const Catalogue* current_catalogue();

// A data file of the current language: "help.nfo" is "help.en.nfo" in
// English, itself in Czech.
std::string localized_name(std::string_view name);

// The file of a language's catalogue below a directory of catalogues
// ("<dir>/en/LC_MESSAGES/ratolin.mo").
std::string catalogue_path(std::string_view dir, Language language);

// Czech again, no catalogue (tests).
void reset_language();

}  // namespace ratolin
