// A message catalogue: the texts of one language, read from a GNU .mo file
// (what msgfmt makes of a .po), with the program's Czech texts as the keys.
//
// The program keeps its screen's texts in code page 852, so each entry is
// held in both UTF-8 (for standard output and error, the files written, the
// terminal's own notices) and code page 852 (for the screen). An entry the
// program could not use as it stands is left out, and the Czech text shows
// in its place: an empty translation, one with a character code page 852
// lacks where the Czech text has none (that text may stand on the screen),
// and one whose printf conversions are not those of the original (a
// translated format string is passed to printf, so a catalogue must never
// change what the arguments are read as).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ratolin {

class Catalogue {
 public:
  struct Entry {
    std::string id_utf8, text_utf8;
    // Characters code page 852 lacks as '?': only a text of the screen's
    // (screen) is found in code page 852.
    std::string id_cp852, text_cp852;
    bool screen = true;
  };

  // The catalogue in the bytes of a .mo file (either byte order); nothing,
  // with the reason in why, when they are not one.
  static std::optional<Catalogue> from_mo(std::string_view bytes, std::string* why = nullptr);

  Catalogue(Catalogue&&) = default;
  Catalogue& operator=(Catalogue&&) = default;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // The translation of a text in code page 852 or in UTF-8; null when there is none.
  const char* find(std::string_view cp852) const;
  const char* find_utf8(std::string_view utf8) const;

  // A text a lower room put together (UTF-8): its own entry's translation;
  // else, when an entry's text is a format of nothing but %s (and %%) that
  // makes it, that format's translation with the parts put in, each part
  // said in turn (a number stays itself, a reason inside is translated);
  // else the text as it is. Of several formats that make it, the one that
  // knows most of the text: its fixed text and what its parts' entries know
  // (a general "%s a %s" does not cut through a reason that has its own).
  std::string said(std::string_view utf8) const;

  const std::vector<Entry>& entries() const { return entries_; }
  // How many entries the file had that were left out.
  std::size_t left_out() const { return left_out_; }

 private:
  Catalogue() = default;

  // A format's fixed text around its %s, in the original and translated.
  struct Format {
    std::vector<std::string> id_pieces, text_pieces;
    std::size_t fixed = 0;
  };
  bool made_by(const Format& f, std::string_view text, std::vector<std::string_view>& parts) const;
  // A text said, and how many of its bytes the catalogue knew.
  struct Said {
    std::string text;
    std::size_t known = 0;
  };
  Said said_of(std::string_view utf8, std::unordered_map<std::string_view, Said>& seen) const;

  // Views into entries_, whose strings stay where they are once made.
  std::vector<Entry> entries_;
  std::vector<Format> formats_;  // the most fixed text first
  std::unordered_map<std::string_view, std::size_t> by_cp852_;
  std::unordered_map<std::string_view, std::size_t> by_utf8_;
  std::size_t left_out_ = 0;
};

// Whether a translation reads printf's arguments as the original does: the
// same conversions in the same order (flags, widths and precisions aside),
// none of them %n or positional.
bool same_conversions(std::string_view original, std::string_view translation);

// UTF-8 in code page 852; nothing when a character is not in it or the text
// is not UTF-8.
std::optional<std::string> utf8_to_cp852(std::string_view utf8);

}  // namespace ratolin
