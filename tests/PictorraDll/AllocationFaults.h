// Allocation faults and counts for tests: the test binary's operator new can be told to fail, and with the
// address sanitizer the bytes that malloc hands out can be counted.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace pictorra_test {

// Runs the action with the allocation by operator new at index failAt (0 = the first) failing with
// std::bad_alloc; returns how many allocations the action asked for.
size_t WithFailingAllocation(size_t failAt, const std::function<void()>& action);

// The bytes malloc handed out while the action ran (freed ones included); nothing without the address
// sanitizer, whose hooks are the only way to see them.
std::optional<size_t> BytesAllocatedDuring(const std::function<void()>& action);

}  // namespace pictorra_test
