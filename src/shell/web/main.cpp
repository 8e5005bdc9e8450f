// The program in a web page: the same run as in the terminal, on the page's canvas.
#include <emscripten.h>

#include "platform/console/backend.hpp"
#include "platform/console/console.hpp"
#include "platform/dos/dos.hpp"
#include "platform/web/web.hpp"
#include "shell/choose_language.hpp"
#include "shell/ratolin.hpp"

// What the page's tests read: the screen's cells, and the blink frame of the picture shown.
extern "C" EMSCRIPTEN_KEEPALIVE const void* ratolin_web_cells() { return ratolin::console_state().cells.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE unsigned ratolin_web_frame() { return ratolin::web_picture_frame(); }

int main(int argc, char** argv) {
  if (!ratolin::start_language(argc > 0 ? argv[0] : nullptr)) ratolin::dos_exit(ratolin::kExitFailedStart);
  ratolin::set_backend_factory(ratolin::open_web_backend);
  ratolin::dos_exit(ratolin::ratolin_main(argc, argv));
}
