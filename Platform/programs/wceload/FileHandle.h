// An open device file that is closed when it goes out of scope.
#pragma once

#include <memory>

#include "ce/kernel.h"

struct FileHandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, FileHandleCloser>;

// The file opened without sharing, or an empty handle (the reason in GetLastError()).
inline FileHandle OpenFile(LPCWSTR path, DWORD access, DWORD disposition) {
    HANDLE file = CreateFileW(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return FileHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}
