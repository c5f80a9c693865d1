#include "InstallJournal.h"

#include <algorithm>

#include "FileHandle.h"

namespace {

// The first key of the path, from the outermost, that does not exist yet; empty when the whole does.
std::u16string OutermostMissingKey(const std::u16string& path) {
    for (size_t end = path.find(u'\\');; end = path.find(u'\\', end + 1)) {
        std::u16string prefix = path.substr(0, end);
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, prefix.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
            return prefix;
        }
        RegCloseKey(key);
        if (end == std::u16string::npos) {
            return {};
        }
    }
}

// Deletes a scratch file; one that is gone already (renamed into place) is fine.
bool DeleteScratch(const std::u16string& path) {
    return DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace

DWORD InstallJournal::CreateFolder(const std::u16string& path) {
    if (!CreateDirectoryW(path.c_str(), nullptr)) {
        return GetLastError();
    }
    m_steps.push_back({Change::Folder, path, {}});
    return 0;
}

DWORD InstallJournal::WriteScratchFile(const std::u16string& path, const std::string& bytes) {
    FileHandle file = OpenFile(path.c_str(), GENERIC_WRITE, CREATE_NEW);
    if (!file) {
        return GetLastError();
    }
    m_steps.push_back({Change::ScratchFile, path, {}});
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

DWORD InstallJournal::KeepCopy(const std::u16string& installed, const std::u16string& copy) {
    DWORD attributes = GetFileAttributesW(installed.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !CopyFileW(installed.c_str(), copy.c_str(), TRUE)) {
        return GetLastError();
    }
    m_steps.push_back({Change::ScratchFile, copy, {}});
    return SetFileAttributesW(copy.c_str(), attributes) ? 0 : GetLastError();
}

DWORD InstallJournal::PlaceFile(const std::u16string& scratch, const std::u16string& target,
                                const std::u16string& kept) {
    if (!MoveFileExW(scratch.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return GetLastError();
    }
    m_steps.push_back({Change::PlacedFile, target, kept});
    return 0;
}

LONG InstallJournal::CreateKey(const std::u16string& path, HKEY* key) {
    std::u16string missing = OutermostMissingKey(path);
    LONG error = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, key, nullptr);
    if (error == ERROR_SUCCESS && !missing.empty()) {
        m_steps.push_back({Change::Key, missing, {}});
    }
    return error;
}

void InstallJournal::Commit() {
    for (const Step& step : m_steps) {
        if (step.change == Change::ScratchFile) {
            DeleteScratch(step.path);
        }
    }
    m_steps.clear();
}

std::vector<std::u16string> InstallJournal::RollBack() {
    std::vector<std::u16string> notPutBack;
    std::vector<std::u16string> stillNeeded;  // kept copies of files that could not be put back
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
        if (std::find(stillNeeded.begin(), stillNeeded.end(), step->path) != stillNeeded.end()) {
            continue;
        }
        if (Undo(*step)) {
            continue;
        }
        if (step->change == Change::PlacedFile && !step->kept.empty()) {
            stillNeeded.push_back(step->kept);
            notPutBack.push_back(step->path + u" (its old content is in " + step->kept + u")");
        } else {
            notPutBack.push_back(step->path);
        }
    }
    m_steps.clear();
    return notPutBack;
}

bool InstallJournal::Undo(const Step& step) {
    switch (step.change) {
        case Change::Folder:
            return RemoveDirectoryW(step.path.c_str()) != FALSE;
        case Change::ScratchFile:
            return DeleteScratch(step.path);
        case Change::PlacedFile:
            // The kept copy goes back over the new file in one durable rename, as the new file came.
            return step.kept.empty() ? DeleteFileW(step.path.c_str()) != FALSE
                                     : MoveFileExW(step.kept.c_str(), step.path.c_str(),
                                                   MOVEFILE_REPLACE_EXISTING) != FALSE;
        case Change::Key:
            return RegDeleteKeyW(HKEY_LOCAL_MACHINE, step.path.c_str()) == ERROR_SUCCESS;
    }
    return false;
}
