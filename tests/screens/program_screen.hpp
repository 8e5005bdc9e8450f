// The screen and the form as the program has them once it has started: the
// form's tables bound, the main window open, the status line in its place.
#pragma once

#include "calc/gearform.hpp"
#include "calc/vypocet.hpp"
#include "platform/console/console.hpp"
#include "ui/okno.hpp"
#include "ui/sline.hpp"

namespace ratolin::test {

inline void start_program_screen(okno& main_window, sline& status) {
  textmode(C80);
  initvypocet(tabfunkce, NPROMENNYCH, promenne, NPROMENNYCH);
  initfunkce();
  initpolicka();
  openokno(&main_window);
  status = sline{.x = 3, .y = 24, .len = 76, .text = {}, .attr = 7};
  initsline(&status);
}

}  // namespace ratolin::test
