#include "report/ulozeni.hpp"

#include <cerrno>
#include <cstring>

#include "platform/console/console.hpp"
#include "platform/console/cp852.hpp"
#include "platform/dos/dos.hpp"
#include "platform/dos/filestream.hpp"
#include "platform/dos/flags.hpp"
#include "platform/console/keys.hpp"
#include "platform/dos/messages.hpp"
#include "report/dialog.hpp"
#include "ui/dispatch.hpp"
#include "report/protokol.hpp"
#include "video/vga.hpp"

namespace ratolin {

std::uint8_t mistochyba = 0;

namespace {

okno souborokno = dialogokno();

constexpr std::uint16_t kPotrebneMisto = 1000;
constexpr int kJmenoAttr = 0x1E;
constexpr int kZnovu = 1;   // the user types another name
constexpr int kVzdano = 2;  // the user gave up

bool povoleny(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::strchr(".\\/:_-", c) != nullptr;
}

// After a refusal: the user types another name.
int znovu() {
  putradek(9, 10, "%s", " Stiskni cokoli pro nové zadání jména souboru..."_cp);
  beepchyba();
  waitkey();
  return kZnovu;
}

int existuje(const char* jmeno) {
  putradek(5, 12, kSouborExistuje, jmeno);
  return znovu();
}

// A failure of the system, with its reason.
int selhalo(const char* text, const char* jmeno, int err) {
  putradek(5, 12, text, jmeno);
  putradek(7, 7, kSystemVratil, doschyby[doschyba_index(err)].data());
  return znovu();
}

// The report into a new file. 0 when saved, else kZnovu or kVzdano.
int uloz(const char* jmeno) {
  kritchyba = 0;
  NewFile f = write_new_file(jmeno, true, [](OutStream& out) { writeprotokol(out); });
  if (f.failure == NewFileFailure::none) return 0;
  if (kritchyba) return kVzdano;
  switch (f.failure) {
    case NewFileFailure::exists:
      return existuje(jmeno);
    case NewFileFailure::create:
      return selhalo(kNelzeOtevrit, jmeno, f.err);
    default:
      return selhalo(kNelzeUlozit, jmeno, f.err);
  }
}

}  // namespace

NewFile write_new_file(const char* name, bool text, const std::function<void(OutStream&)>& write) {
  FileStream soubor;
  if (soubor.create(name) != 0) {
    int err = errno;
    // Created in the same step as checked: whatever appeared meanwhile is refused.
    return {err == EEXIST ? NewFileFailure::exists : NewFileFailure::create, err};
  }
  soubor.set_text(text);
  write(soubor);
  if (soubor.close() != 0) {
    int err = errno;
    // No half a file stays behind under the name.
    soubor.remove();
    return {NewFileFailure::write, err};
  }
  return {NewFileFailure::none, 0};
}

int mapdisk(int) { return 0; }

std::int16_t existsoubor(const char* name) {
  return findfirst(name, FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_DIREC | FA_ARCH) == 0 ? -1 : 0;
}

std::int16_t checkmisto(int, std::uint16_t required, const char* target) {
  kritchyba = 0;
  std::uint64_t volne = 0;
  if (diskfree(target != nullptr ? target : "", &volne) != 0 || kritchyba) {
    mistochyba = 1;
    setchyba("Chyba při zjištování místa na disku"_cp);
    return -1;
  }
  if (required <= volne) return 0;
  setchyba("Nedostatek místa na disku"_cp);
  return -1;
}

void drawjmeno(const char* text, int width, int left, int right, int row) {
  std::uint8_t radek[2 * kScreenWidth];
  for (int i = 0; i < kScreenWidth; ++i) {
    radek[2 * i] = ' ';
    radek[2 * i + 1] = kJmenoAttr;
  }
  int delka = static_cast<int>(std::strlen(text));
  int od = delka >= width ? delka - width : 0;
  int kolik = delka - od;
  for (int i = 0; i < kolik && i < kScreenWidth; ++i) radek[2 * i] = static_cast<std::uint8_t>(text[od + i]);
  gotoxy(kolik + 1, 1);
  waitretrace();
  puttext(left, row, right, row, radek);
}

std::int16_t editjmeno(char* text, int left, int right, int row, std::int16_t limit, void (*help)()) {
  std::int16_t vysledek = 0;
  {
    savedtext ulozene;  // given back on Esc too
    window(left, row, right, row);
    setcursortype(NORMALCURSOR);
    textattr(kJmenoAttr);
    drawjmeno(text, right - left, left, right, row);
    int delka = static_cast<int>(std::strlen(text));
    for (bool hotovo = false; !hotovo;) {
      int c = getch();
      if (c == 0) {
        if (getch() == SCAN_F1 && help != nullptr) {
          setcursortype(NOCURSOR);
          help();
          setcursortype(NORMALCURSOR);
        }
        continue;
      }
      if (c == KEY_ENTER) {
        if (delka == 0)
          beepklik();
        else
          hotovo = true;
      } else if (c == KEY_ESC) {
        setchyba("Přerušeno uživatelem!"_cp);
        vysledek = -1;
        hotovo = true;
      } else if (c == KEY_BACKSPACE) {
        if (delka == 0) {
          beepchyba();
        } else {
          text[--delka] = '\0';
          drawjmeno(text, right - left, left, right, row);
        }
      } else if (povoleny(c)) {
        if (delka >= limit - 1) {
          beepchyba();
        } else {
          text[delka++] = c == '\\' ? '/' : static_cast<char>(c);
          text[delka] = '\0';
          drawjmeno(text, right - left, left, right, row);
        }
      }
    }
  }
  // Esc too: the cursor is not left showing over the dialog.
  setcursortype(NOCURSOR);
  return vysledek;
}

std::int16_t saveprotokol(void (*help)()) {
  mistochyba = 0;
  kritchyba = 0;
  openokno(&souborokno);
  char jmeno[kJmenoSize] = {};
  clrscr();
  textcolor(15);
  cprintf("%s", " Uložení výsledků do souboru ..."_cp);
  putradek(3, 7, "%s", " Zadej jméno souboru:\r\n"_cp);
  int stav = kZnovu;
  while (stav == kZnovu) {
    clearradky(souborokno, 4, 9);
    if (editjmeno(jmeno, souborokno.x1 + 23, souborokno.x2 - 2, souborokno.y1 + 3, kJmenoSize, help) == -1) {
      closeokno(&souborokno);
      return -1;
    }
    gotoxy(1, 5);
    int disk = getdisk();  // the name has no drive letter: ':' is an ordinary character
    mapdisk(disk);
    kritchyba = 0;
    if (existsoubor(jmeno)) {
      stav = existuje(jmeno);
    } else if (kritchyba) {
      stav = kVzdano;
    } else if (checkmisto(disk, kPotrebneMisto, jmeno) == -1 && !mistochyba) {
      putradek(5, 12, "%s", " Není dostatek místa pro uložení souboru!"_cp);
      stav = znovu();
    } else if (kritchyba) {
      stav = kVzdano;
    } else {
      stav = uloz(jmeno);
    }
  }
  if (stav == kVzdano) {
    kritchyba = 0;
    putradek(5, 12, "%s", " Přerušeno uživatelem!"_cp);
    putradek(9, 10, "%s", " Stiskni cokoli pro pokračování ve výpočtu..."_cp);
    beepklik();
    waitkey();
    closeokno(&souborokno);
    return -1;
  }
  putradek(5, 9, "%s", " Soubor uložen!"_cp);
  putradek(9, 10, "%s", " Stiskni cokoli pro pokračování ve výpočtu..."_cp);
  beepklik();
  waitkey();
  closeokno(&souborokno);
  return 0;
}

}  // namespace ratolin
