// An open device file that is closed when it goes out of scope.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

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

// The whole file into bytes: 0, ERROR_MORE_DATA when it holds more than the limit, or the system error
// of the open or a read.
inline DWORD ReadWholeFile(LPCWSTR path, DWORD limit, std::string* bytes) {
    FileHandle file = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
    if (!file) {
        return GetLastError();
    }
    DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > limit) {
        return ERROR_MORE_DATA;
    }
    bytes->assign(size, '\0');
    DWORD done = 0;
    while (done < size) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes->data() + done, size - done, &read, nullptr) || read == 0) {
            return GetLastError() != 0 ? GetLastError() : ERROR_READ_FAULT;
        }
        done += read;
    }
    return 0;
}

// Writes the bytes to a file opened with the disposition: 0, or the system error.
inline DWORD WriteWholeFile(LPCWSTR path, DWORD disposition, const std::string& bytes) {
    FileHandle file = OpenFile(path, GENERIC_WRITE, disposition);
    if (!file) {
        return GetLastError();
    }
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD portion = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file.get(), bytes.data() + done, portion, &written, nullptr) || written == 0) {
            return GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
        }
        done += written;
    }
    return CloseHandle(file.release()) ? 0 : GetLastError();
}
