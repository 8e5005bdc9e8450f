#include "cli/lists.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "gear/machining.hpp"
#include "gear/worded.hpp"
#include "platform/dos/doschyby.hpp"
#include "platform/pc/cp852.hpp"

namespace ratolin::cli {

namespace {

// Far more than any plate or set has; a file beyond them is no such list.
constexpr std::size_t kMostNumbers = 200;
constexpr int kLargest = 10000;
constexpr std::size_t kLargestFile = 64 * 1024;

bool is_list(const std::string& v) {
  if (v.empty()) return false;
  for (char c : v)
    if (!(c >= '0' && c <= '9') && c != ',') return false;
  return true;
}

// Whole numbers between blanks, commas or lines; "#" to the line's end.
std::string numbers_of(const std::string& text, const std::string& what, std::vector<int>& out) {
  out.clear();
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '\n' || c == '\r' || c == ' ' || c == '\t' || c == ',') {
      line += c == '\n';
      ++i;
    } else if (c >= '0' && c <= '9') {
      long v = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v <= kLargest) v = v * 10 + (text[i++] - '0');
      if (v < 1 || v > kLargest)
        return worded("%s, řádek %s: počet musí být od 1 do %s", {what, std::to_string(line), std::to_string(kLargest)});
      if (out.size() == kMostNumbers) return worded("%s: nejvýše %s čísel", {what, std::to_string(kMostNumbers)});
      out.push_back(static_cast<int>(v));
    } else {
      std::size_t end = text.find_first_of(" \t\r\n,#", i);
      return worded("%s, řádek %s: %s není celé číslo",
                    {what, std::to_string(line),
                     visible_argument(text.substr(i, end == std::string::npos ? std::string::npos : end - i))});
    }
  }
  if (out.empty()) return worded("%s: žádné číslo", {what});
  return {};
}

std::string system_said(int err) { return cp852_to_utf8(doschyba_text(err)); }

// A regular file, read whole; never waits on a FIFO or a device.
std::string read_file(const std::string& name, std::string& text) {
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return worded("soubor %s nelze otevřít: %s", {visible_argument(name), system_said(errno)});
  struct stat st {};
  std::string why;
  if (fstat(fd, &st) != 0) why = system_said(errno);
  else if (!S_ISREG(st.st_mode)) why = "není obyčejný soubor";
  else if (static_cast<std::size_t>(st.st_size) > kLargestFile) why = "je větší než 64 KiB";
  char buf[4096];
  while (why.empty()) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = system_said(errno);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > kLargestFile) why = "je větší než 64 KiB";
  }
  close(fd);
  return why.empty() ? std::string() : worded("soubor %s: %s", {visible_argument(name), why});
}

std::string read_list(const std::string& option, const std::string& value, std::vector<int>& out) {
  if (is_list(value)) return numbers_of(value, option + "=" + visible_argument(value), out);
  std::string text;
  if (std::string why = read_file(value, text); !why.empty()) return worded("%s: %s", {option, why});
  return numbers_of(text, option + " " + visible_argument(value), out);
}

}  // namespace

std::string read_circles(const std::string& value, std::vector<int>& out) {
  if (value == "brown-sharpe") out.assign(kBrownSharpeCircles.begin(), kBrownSharpeCircles.end());
  else if (value == "cincinnati") out.assign(kCincinnatiCircles.begin(), kCincinnatiCircles.end());
  else return read_list("--plates", value, out);
  return {};
}

std::string read_change_gears(const std::string& value, std::vector<int>& out) {
  if (value == "brown-sharpe") out.assign(kChangeGears.begin(), kChangeGears.end());
  else return read_list("--change-gears", value, out);
  return {};
}

}  // namespace ratolin::cli
