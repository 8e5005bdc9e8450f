// CUPS queues behind the printer ports. libcups is loaded when a print is
// first made, so a start-up that never prints does not pay for it, and the
// program runs where it is not installed (the queue then does not answer).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ratolin::cups {

// The BIOS status of the queue ("" for the default destination): time-out
// when libcups, the server or the queue is not there.
std::uint8_t status(const std::string& queue);

// Prints text (code page 852, LF line ends) as one plain-text job and waits
// until the server has accepted it. 0, or an errno value.
int submit(const std::string& queue, std::string_view text);

}  // namespace ratolin::cups
