// The end of a wait with a time-out, on the layer's clock (real or virtual). It is counted in
// nanoseconds, so that a wait never ends before the time asked. An INFINITE one never passes.
#pragma once

#include <chrono>
#include <cstdint>

#include "ce/types.h"
#include "device/VirtualClock.h"

namespace ce::detail {

class WaitDeadline {
public:
    explicit WaitDeadline(DWORD milliseconds)
        : infinite_(milliseconds == INFINITE), endNs_(ClockTickNs() + uint64_t{milliseconds} * kNsPerMs) {}

    bool Infinite() const { return infinite_; }
    bool Passed() const { return !infinite_ && ClockTickNs() >= endNs_; }
    // What is left of the wait, 0 once passed; not for an infinite one.
    std::chrono::nanoseconds Remaining() const {
        uint64_t now = ClockTickNs();
        return std::chrono::nanoseconds(now >= endNs_ ? 0 : endNs_ - now);
    }
    // What is left in whole milliseconds, rounded up; UINT64_MAX for an infinite one.
    uint64_t RemainingMs() const {
        return infinite_ ? UINT64_MAX
                         : (static_cast<uint64_t>(Remaining().count()) + kNsPerMs - 1) / kNsPerMs;
    }

private:
    static constexpr uint64_t kNsPerMs = 1000000;
    bool infinite_;
    uint64_t endNs_;
};

}  // namespace ce::detail
