// The device's clock state: virtual clock on or off, its time, and the offset that SetSystemTime puts
// on the real clock. Kept in <root>/run/clock, mapped into every process of the device.
#pragma once

#include <cstdint>

namespace ce::detail {

// The tick count in nanoseconds (the virtual clock's in its whole milliseconds). Time-outs are counted
// on it: a deadline counted on whole milliseconds ends up to one early when the tick moves on between
// the read at the start and the next.
uint64_t ClockTickNs();

// Drops this process's mapping so that the next read opens the clock of the current device root.
void ForgetClockFile();

}  // namespace ce::detail
