#include "ui/dispatch.hpp"

#include "platform/console/console.hpp"
#include "platform/console/cp852.hpp"
#include "platform/console/keys.hpp"
#include "platform/dos/messages.hpp"
#include "ui/buttonfield.hpp"
#include "ui/listfield.hpp"
#include "ui/numfield.hpp"

namespace ratolin {

int drawpolicko(policko* field) {
  switch (field->typ) {
    case TYPLIST: return drawlist(field);
    case TYPNUM: return drawnum(field);
    case TYPBUTTON: return drawbutton(field);
    default: setchyba("Neznámý typ políčka!\n"_cp); return -1;
  }
}

int get(policko* field) {
  switch (field->typ) {
    case TYPLIST: return editlist(field);
    case TYPNUM: return editnum(field);
    case TYPBUTTON: return editbutton(field);
    default: setchyba("Neznámý typ políčka!\n"_cp); return -1;
  }
}

keypress readkey() {
  int c = getch();
  if (c != 0) return {c, false};
  return {getch(), true};
}

void waitkey() { readkey(); }

void waitesc() {
  for (;;) {
    keypress k = readkey();
    if (!k.extended && k.code == KEY_ESC) return;
  }
}

int editkey(keypress k) {
  if (!k.extended) {
    switch (k.code) {
      case KEY_ENTER: return KEYENTER;
      case KEY_TAB: return KEYTAB;
      case KEY_ESC: return KEYESC;
      default: return 0;
    }
  }
  switch (k.code) {
    case SCAN_UP: return KEYUP;
    case SCAN_DOWN: return KEYDOWN;
    case SCAN_SHIFT_TAB: return KEYBACKTAB;
    case SCAN_LEFT: return KEYLEFT;
    case SCAN_RIGHT: return KEYRIGHT;
    case SCAN_F10: return KEYF10;
    case SCAN_F1: return KEYF1;
    default: return 0;
  }
}

}  // namespace ratolin
