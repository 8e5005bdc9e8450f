#include "calc/context.hpp"

#include "platform/console/cp852.hpp"
#include "platform/dos/messages.hpp"

namespace ratolin {

vypocet_kontext vypocet = {};

namespace {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A stored name fills at most its whole array, with or without a NUL.
bool same_name(const char* stored, int stored_size, const char* wanted) {
  if (wanted == nullptr) return false;
  int i = 0;
  for (; i < stored_size && stored[i] != '\0'; ++i)
    if (ascii_upper(stored[i]) != ascii_upper(wanted[i])) return false;  // also stops at wanted's NUL
  return wanted[i] == '\0';
}

const char* const kNenalezena = "Proměnná nenalezena"_cp;
const char* const kNeinit = "Nebyla volána initvypocet()"_cp;
const char* const kFunkceNenalezena = "Funkce nenalezena"_cp;

// The lookup has said it already; the operation says it once more itself.
int not_found() {
  setchyba(kNenalezena);
  return -1;
}

bool context_ready() {
  if (vypocet.policka == nullptr || vypocet.npolicek == 0) {
    setchyba(kNeinit);
    return false;
  }
  return true;
}

}  // namespace

void initvypocet(funkce* tabulka, std::int16_t nfunkci, policko* policka, std::int16_t npolicek) {
  vypocet.tabfunkci = tabulka;
  vypocet.policka = policka;
  vypocet.npolicek = npolicek;
  vypocet.nfunkci = nfunkci;
}

policko* findpromenna(const char* name) {
  for (int i = 0; i < vypocet.npolicek; ++i)
    if (same_name(vypocet.policka[i].name, kNameSize, name)) return &vypocet.policka[i];
  setchyba(kNenalezena);
  return nullptr;
}

int setpromenna(const char* name, double value) {
  policko* p = findpromenna(name);
  if (p == nullptr) return not_found();
  p->value = value;
  return 0;
}

int fixpromenna(const char* name) {
  policko* p = findpromenna(name);
  if (p == nullptr) return not_found();
  p->flags.input = 1;
  return 0;
}

int freepromenna(const char* name) {
  policko* p = findpromenna(name);
  if (p == nullptr) return not_found();
  p->flags.input = 0;
  return 0;
}

int freeall() {
  if (!context_ready()) return -1;
  for (int i = 0; i < vypocet.npolicek; ++i) vypocet.policka[i].flags.input = 0;
  return 0;
}

int clearvysledky() {
  if (!context_ready()) return -1;
  for (int i = 0; i < vypocet.npolicek; ++i)
    if (!vypocet.policka[i].flags.input) vypocet.policka[i].value = 0.0;
  return 0;
}

funkce* findfunkce(const char* name) {
  for (int i = 0; i < vypocet.nfunkci; ++i)
    if (same_name(vypocet.tabfunkci[i].name, kFunkceNameSize, name)) return &vypocet.tabfunkci[i];
  setchyba(kFunkceNenalezena);
  return nullptr;
}

int callfunkce(const char* name) {
  funkce* f = findfunkce(name);
  // An entry not yet filled in has no routine: as good as no entry.
  if (f == nullptr || f->routine == nullptr) {
    setchyba(kFunkceNenalezena);
    return -1;
  }
  return f->routine();
}

}  // namespace ratolin
