#include "InstallLock.h"

namespace {

constexpr char16_t kMutexName[] = u"wceload.exe: one install at a time";

bool Taken(DWORD waitResult) {
    // An abandoned mutex is whole: the install that held it was killed, and its journal tells the next
    // holder what to put back.
    return waitResult == WAIT_OBJECT_0 || waitResult == WAIT_ABANDONED;
}

}  // namespace

InstallLock::~InstallLock() {
    if (m_held) {
        ReleaseMutex(m_mutex);
    }
    if (m_mutex != nullptr) {
        CloseHandle(m_mutex);
    }
}

DWORD InstallLock::Take(const std::function<void()>& beforeWaiting) {
    m_mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    if (m_mutex == nullptr) {
        return GetLastError();
    }
    DWORD result = WaitForSingleObject(m_mutex, 0);
    if (result == WAIT_TIMEOUT) {
        beforeWaiting();
        result = WaitForSingleObject(m_mutex, INFINITE);
    }
    if (!Taken(result)) {
        return result == WAIT_FAILED ? GetLastError() : result;
    }
    m_held = true;
    return 0;
}
