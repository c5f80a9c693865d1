// One install at a time on a device: the device's named mutex, held for the whole install. A second
// installer waits for the first; the device server gives the mutex to the next waiter when its holder
// ends, killed too, so no install can leave it held.
#pragma once

#include <functional>

#include "ce/kernel.h"

class InstallLock {
public:
    InstallLock() = default;
    InstallLock(const InstallLock&) = delete;
    InstallLock& operator=(const InstallLock&) = delete;
    ~InstallLock();

    // Takes the lock, calling beforeWaiting first when another install holds it: 0, or the system error
    // when the lock cannot be had.
    DWORD Take(const std::function<void()>& beforeWaiting);

private:
    HANDLE m_mutex = nullptr;
    bool m_held = false;
};
