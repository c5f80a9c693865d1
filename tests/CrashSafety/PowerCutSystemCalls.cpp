// This program's stand-ins for the host's fsync, fdatasync, rename and mkdir. Being defined in the
// executable, they come before the C library's for every library the program loads (the platform
// layer, SQLite), so the power-cut mode sees each of these system calls itself, and a sync counts only
// when the host's call returned success on the file it was made on. A save that skips its sync, syncs
// another file or leaves its folder unsynced after a rename or a new folder therefore loses data at a
// cut, as on a real disk.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ce/device.h"

namespace {

template <class Function>
Function Host(const char* name) {
    auto function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (function == nullptr) {
        abort();  // without the host's call no save could be made
    }
    return function;
}

}  // namespace

// Seen from outside the program, as the C library's are.
#define HOST_CALL __attribute__((visibility("default")))

extern "C" {

HOST_CALL int fsync(int fd) {
    static const auto host = Host<int (*)(int)>("fsync");
    return ce::PowerCutSyncCall(fd, host);
}

HOST_CALL int fdatasync(int fd) {
    static const auto host = Host<int (*)(int)>("fdatasync");
    return ce::PowerCutSyncCall(fd, host);
}

HOST_CALL int rename(const char* from, const char* to) noexcept {
    static const auto host = Host<int (*)(const char*, const char*)>("rename");
    return ce::PowerCutRenameCall(from, to, host);
}

HOST_CALL int mkdir(const char* path, mode_t mode) noexcept {
    static const auto host = Host<int (*)(const char*, mode_t)>("mkdir");
    return ce::PowerCutMakeFolderCall(path, mode, host);
}

}  // extern "C"
