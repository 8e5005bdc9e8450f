#include "report/protokol.hpp"

#include <cstdio>
#include <cstring>

#include "calc/gearform.hpp"
#include "platform/console/clock.hpp"

namespace ratolin {

namespace {

// Names and captions are fixed arrays; never read past them.
template <std::size_t N>
int text_len(const char (&text)[N]) {
  return static_cast<int>(strnlen(text, N));
}

void write_value(OutStream& out, const policko& p) {
  out.printf("%.*s: %s\t\t", text_len(p.name), p.name, formathodnota(p.value));
}

}  // namespace

const char* formathodnota(double x) {
  static char text[kValueTextSize];
  int n = std::snprintf(text, sizeof text, "%.4f", x);
  if (n < 0 || n >= kValueTextSize) {
    // Too long to show in full: the exponent form keeps the magnitude right.
    std::snprintf(text, sizeof text, "%.4e", x);
    return text;
  }
  // A negative that rounds to zero (rounding noise, -0.0) is a zero: the
  // screen shows 0, so the report must not say -0.
  if (text[0] == '-' && std::strspn(text + 1, "0.") == static_cast<std::size_t>(n - 1)) {
    std::memmove(text, text + 1, static_cast<std::size_t>(n));
    --n;
  }
  for (int i = n - 1; i >= 0; --i) {
    if (text[i] == '0') {
      text[i] = ' ';
    } else {
      if (text[i] == '.') text[i] = ' ';
      break;
    }
  }
  return text;
}

void writeprotokol(OutStream& out) {
  out.printf("Protokol o vypoctu ozubeneho kola:\n\n");
  DosDateTime now = dos_date_time();
  out.printf("Datum porizeni: %d.%d.%d  Cas porizeni: %2d:%02d:%02d\n\n", now.day, now.month, now.year,
             now.hour, now.minute, now.second);

  out.printf("Zadane parametry:\n");
  for (const policko& p : promenne)
    if (p.flags.input) write_value(out, p);

  out.printf("\n\nVypoctene parametry:\n");
  int computed = 0;
  for (const policko& p : promenne) {
    if (p.flags.input) continue;
    if (computed > 0 && computed % 3 == 0) out.printf("\n");
    write_value(out, p);
    ++computed;
  }

  out.printf("\n\nChybova hlaseni:\n");
  for (const policko& p : hlaseni)
    if (p.flags.lit) out.printf("%.*s\n", text_len(p.popisascii), p.popisascii);

  out.printf("\n\nKonec protokolu\n");
  out.flush();
}

}  // namespace ratolin
