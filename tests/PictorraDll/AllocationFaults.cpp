#include "AllocationFaults.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};
std::atomic<size_t> g_failAt{0};

void* Allocate(size_t size) {
    if (g_counting && g_allocations.fetch_add(1) == g_failAt)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
}  // namespace

// Every plain form, so that what one form allocates another may free.
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace pictorra_test {

size_t WithFailingAllocation(size_t failAt, const std::function<void()>& action) {
    g_failAt = failAt;
    g_allocations = 0;
    g_counting = true;
    action();
    g_counting = false;
    return g_allocations;
}

}  // namespace pictorra_test

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                          void (*)(const volatile void*));
namespace {
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_bytes{0};
}  // namespace

namespace pictorra_test {
std::optional<size_t> BytesAllocatedDuring(const std::function<void()>& action) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, size_t size) {
            if (g_watching)
                g_bytes += size;
        },
        [](const volatile void*) {});
    g_bytes = 0;
    g_watching = true;
    action();
    g_watching = false;
    return hooked ? std::optional<size_t>(g_bytes) : std::nullopt;
}
}  // namespace pictorra_test
#else
namespace pictorra_test {
std::optional<size_t> BytesAllocatedDuring(const std::function<void()>& action) {
    action();
    return std::nullopt;
}
}  // namespace pictorra_test
#endif
