// The date and time of day, as DOS reports them; replaceable for tests.
#pragma once

namespace ratolin {

struct DosDateTime {
  int day, month, year;  // year with four digits
  int hour, minute, second;
};

DosDateTime dosdatetime();  // local time, or the override
// Makes dosdatetime() return a fixed moment (null: the real clock again).
void set_datetime_override(const DosDateTime* fixed);

void reset_clock();  // the real clock again

}  // namespace ratolin
