#include "platform/dos/cups.hpp"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cerrno>

#include "platform/console/cp852.hpp"
#include "platform/dos/printer.hpp"

namespace ratolin::cups {

namespace {

// The few calls the program makes, taken from the library at run time; the
// headers only give their types.
struct Lib {
  decltype(&cupsGetNamedDest) get_named_dest;
  decltype(&cupsGetOption) get_option;
  decltype(&cupsFreeDests) free_dests;
  decltype(&cupsAddOption) add_option;
  decltype(&cupsFreeOptions) free_options;
  decltype(&cupsCreateJob) create_job;
  decltype(&cupsStartDocument) start_document;
  decltype(&cupsWriteRequestData) write_request_data;
  decltype(&cupsFinishDocument) finish_document;
  decltype(&cupsCancelJob2) cancel_job;
};

template <class F>
bool take(void* handle, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(handle, name));
  return fn != nullptr;
}

const Lib* lib() {
  static const Lib* loaded = [] () -> const Lib* {
    void* h = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return nullptr;
    static Lib l;
    bool ok = take(h, "cupsGetNamedDest", l.get_named_dest) && take(h, "cupsGetOption", l.get_option) &&
              take(h, "cupsFreeDests", l.free_dests) && take(h, "cupsAddOption", l.add_option) &&
              take(h, "cupsFreeOptions", l.free_options) && take(h, "cupsCreateJob", l.create_job) &&
              take(h, "cupsStartDocument", l.start_document) &&
              take(h, "cupsWriteRequestData", l.write_request_data) &&
              take(h, "cupsFinishDocument", l.finish_document) && take(h, "cupsCancelJob2", l.cancel_job);
    if (!ok) {
      dlclose(h);
      return nullptr;
    }
    return &l;
  }();
  return loaded;
}

const char* queue_name(const std::string& queue) { return queue.empty() ? nullptr : queue.c_str(); }

// The destination with its state, or null; free with free_dests(1, d).
cups_dest_t* find(const Lib& l, const std::string& queue) {
  return l.get_named_dest(CUPS_HTTP_DEFAULT, queue_name(queue), nullptr);
}

}  // namespace

std::uint8_t status(const std::string& queue) {
  const Lib* l = lib();
  if (l == nullptr) return LPT_TIMEOUT;
  cups_dest_t* d = find(*l, queue);
  if (d == nullptr) return LPT_TIMEOUT;
  auto opt = [&](const char* name) { return l->get_option(name, d->num_options, d->options); };
  std::uint8_t s = cups_bios_status(opt("printer-state"), opt("printer-state-reasons"),
                                    opt("printer-is-accepting-jobs"));
  l->free_dests(1, d);
  return s;
}

int submit(const std::string& queue, std::string_view text) {
  const Lib* l = lib();
  if (l == nullptr) return ENODEV;
  // The default destination has to be named for the job.
  cups_dest_t* d = find(*l, queue);
  if (d == nullptr) return ENODEV;
  std::string name = d->name;
  l->free_dests(1, d);

  // The text goes as UTF-8, as a plain-text job expects; a text-only printer
  // gets it back in code page 852, so Czech letters survive the spooler.
  std::string utf8 = cp852_to_utf8(text);
  cups_option_t* options = nullptr;
  int count = l->add_option("PrinterEncoding", "CP852", 0, &options);
  int job = l->create_job(CUPS_HTTP_DEFAULT, name.c_str(), "Protokol", count, options);
  l->free_options(count, options);
  if (job == 0) return EIO;

  bool sent = l->start_document(CUPS_HTTP_DEFAULT, name.c_str(), job, "protokol.txt", CUPS_FORMAT_TEXT, 1) ==
                  HTTP_STATUS_CONTINUE &&
              l->write_request_data(CUPS_HTTP_DEFAULT, utf8.data(), utf8.size()) == HTTP_STATUS_CONTINUE;
  ipp_status_t done = l->finish_document(CUPS_HTTP_DEFAULT, name.c_str());
  if (sent && done <= IPP_STATUS_OK_EVENTS_COMPLETE) return 0;
  // No half a report on the paper.
  l->cancel_job(CUPS_HTTP_DEFAULT, name.c_str(), job, 1);
  return EIO;
}

}  // namespace ratolin::cups
