#include "sync/ThreadObject.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cassert>
#include <climits>
#include <system_error>
#include <thread>

#include "kernel/HandleTable.h"
#include "sync/MutexObject.h"
#include "sync/Waits.h"
#include "system/CryptoThreadState.h"

namespace ce::detail {
namespace {

thread_local std::shared_ptr<ThreadObject> currentThread;

// The round of the key destructors at a thread's exit in which it finishes.
constexpr int kFinishingRound = PTHREAD_DESTRUCTOR_ITERATIONS - 1;
static_assert(kFinishingRound >= 2, "every other key's destructor has had a round");

// A thread's end, kept in a pthread key of its own until that round.
struct PendingEnd {
    std::shared_ptr<ThreadObject> thread;
    DWORD exitCode;
    int round;
};

// Linux thread ids are unique in the whole system, as the device's are.
DWORD SystemThreadId() {
    return static_cast<DWORD>(syscall(SYS_gettid));
}

}  // namespace

std::shared_ptr<ThreadObject> ThreadObject::Current() {
    if (!currentThread) {
        currentThread = std::make_shared<ThreadObject>(0);
        currentThread->id_ = SystemThreadId();
    }
    return currentThread;
}

std::shared_ptr<ThreadObject> ThreadObject::FromHandle(HANDLE handle) {
    return handle == kCurrentThreadHandle ? Current() : LookupHandleAs<ThreadObject>(handle);
}

std::shared_ptr<ThreadObject> ThreadObject::Start(LPTHREAD_START_ROUTINE start, LPVOID parameter,
                                                  bool suspended) {
    auto thread = std::make_shared<ThreadObject>(suspended ? 1 : 0);
    try {
        std::thread([thread, start, parameter] { Run(thread, start, parameter); }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    // The caller learns the new thread's id at once, so wait until the thread has told it.
    std::unique_lock lock(thread->lock_);
    thread->startChanged_.wait(lock, [&] { return thread->id_ != 0; });
    return thread;
}

void ThreadObject::Run(const std::shared_ptr<ThreadObject>& self, LPTHREAD_START_ROUTINE start,
                       LPVOID parameter) {
    currentThread = self;
    {
        std::unique_lock lock(self->lock_);
        self->id_ = SystemThreadId();
        self->startChanged_.notify_all();
        self->startChanged_.wait(lock, [&] { return self->suspendCount_ == 0; });
    }
    DWORD exitCode = start(parameter);
    AbandonMutexesOfThisThread();  // before the thread counts as ended, so its waiters find them free
    // libcrypto (under libcurl and the device id) keeps state for each thread that used it; freed here
    // rather than left to its thread-exit hook.
    StopCryptoForThisThread();
    currentThread.reset();
    FinishAfterExit(self, exitCode);
}

// Libraries free their state for a thread in pthread key destructors, which run after the thread
// function has returned, in rounds while any key still holds a value. Signalled before them, a waiter
// could unload the library (FreeLibrary of a module that brought it) or end the process while the
// thread still holds that state, and it would never be freed. The end is kept in a key of its own and
// put back each round until the one before the last (the last is the sanitizers', which forget the
// thread there); a thread whose key cannot be set finishes at once.
void ThreadObject::FinishAfterExit(std::shared_ptr<ThreadObject> self, DWORD exitCode) {
    auto* pending = new PendingEnd{std::move(self), exitCode, 1};
    if (pthread_setspecific(EndKey(), pending) != 0) {
        pending->round = kFinishingRound;
        FinishInKeyRound(pending);
    }
}

void ThreadObject::FinishInKeyRound(void* pendingEnd) {
    auto* pending = static_cast<PendingEnd*>(pendingEnd);
    if (pending->round < kFinishingRound && pthread_setspecific(EndKey(), pending) == 0) {
        ++pending->round;
        return;
    }
    std::unique_ptr<PendingEnd> ended(pending);
    ended->thread->Finish(ended->exitCode);
}

pthread_key_t ThreadObject::EndKey() {
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        [[maybe_unused]] int error = pthread_key_create(&made, FinishInKeyRound);
        assert(error == 0);
        return made;
    }();
    return key;
}

void ThreadObject::Finish(DWORD exitCode) {
    std::lock_guard guard(WaitLock());
    finished_ = true;
    exitCode_ = exitCode;
    NotifyWaiters();
}

bool ThreadObject::IsSignaled(DWORD /*threadId*/) {
    return finished_;
}

DWORD ThreadObject::ExitCode() {
    std::lock_guard guard(WaitLock());
    return finished_ ? exitCode_ : STILL_ACTIVE;
}

DWORD ThreadObject::Resume() {
    std::lock_guard guard(lock_);
    DWORD previous = suspendCount_;
    if (suspendCount_ > 0 && --suspendCount_ == 0) {
        startChanged_.notify_all();
    }
    return previous;
}

int ThreadObject::Priority() {
    std::lock_guard guard(lock_);
    return priority_;
}

void ThreadObject::SetPriority(int priority) {
    std::lock_guard guard(lock_);
    priority_ = priority;
}

}  // namespace ce::detail
