#include "InstallJournal.h"

#include "FileHandle.h"
#include "ce/device.h"
#include "ce/registry.h"
#include "files/DiskSync.h"

namespace {

constexpr char16_t kInstalledValue[] = u"Instl";
constexpr DWORD kJournalLimit = 16u << 20;

std::u16string JournalScratch() {
    return std::u16string(InstallJournal::kPath) + u".tmp";
}

bool IsThere(const std::u16string& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsGone(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string HostFolderOf(const std::u16string& devicePath) {
    return ce::detail::HostFolderOf(ce::HostPath(devicePath));
}

// Replaces the journal whole, durably: a reader finds the old text or the new one.
DWORD WriteJournal(const std::string& text) {
    std::u16string scratch = JournalScratch();
    if (DWORD error = WriteWholeFile(scratch.c_str(), CREATE_ALWAYS, text)) {
        DeleteFileW(scratch.c_str());
        return error;
    }
    if (!MoveFileExW(scratch.c_str(), InstallJournal::kPath, MOVEFILE_REPLACE_EXISTING)) {
        DWORD error = GetLastError();
        DeleteFileW(scratch.c_str());
        return error;
    }
    return 0;
}

}  // namespace

DWORD InstallJournal::Begin(InstallPlan plan) {
    m_plan = std::move(plan);
    m_plan.committed = false;
    return WriteJournal(m_plan.Text());
}

bool InstallJournal::Load(bool* unreadable) {
    *unreadable = false;
    std::string text;
    DWORD error = ReadWholeFile(kPath, kJournalLimit, &text);
    if (IsGone(error)) {
        End();  // a journal cut off while it was written, before the install changed anything
        return false;
    }
    if (error != 0 || !InstallPlan::Parse(text, &m_plan)) {
        *unreadable = true;
        m_plan = {};
        End();
        return false;
    }
    return true;
}

DWORD InstallJournal::CreateFolder(const std::u16string& path) {
    return CreateDirectoryW(path.c_str(), nullptr) ? 0 : GetLastError();
}

DWORD InstallJournal::WriteScratchFile(const std::u16string& path, const std::string& bytes) {
    return WriteWholeFile(path.c_str(), CREATE_NEW, bytes);
}

DWORD InstallJournal::KeepCopy(const std::u16string& installed, const std::u16string& copy) {
    DWORD attributes = GetFileAttributesW(installed.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !CopyFileW(installed.c_str(), copy.c_str(), TRUE)) {
        return GetLastError();
    }
    return SetFileAttributesW(copy.c_str(), attributes) ? 0 : GetLastError();
}

DWORD InstallJournal::PlaceFile(const std::u16string& scratch, const std::u16string& target) {
    return MoveFileExW(scratch.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : GetLastError();
}

DWORD InstallJournal::Commit() {
    m_plan.committed = true;
    if (DWORD error = WriteJournal(m_plan.Text())) {
        m_plan.committed = false;
        return error;
    }
    Finish();
    return 0;
}

void InstallJournal::Finish() {
    for (const InstallPlan::File& file : m_plan.files) {
        DeleteIfThere(file.scratch);
        if (!file.kept.empty()) {
            DeleteIfThere(file.kept);
            DeleteIfThere(InstallPlan::CopyScratchOf(file.kept));
        }
    }
    SyncChangedFolders();
}

std::vector<std::u16string> InstallJournal::PutBack() {
    std::vector<std::u16string> notPutBack;
    if (m_plan.mark && !RestoreMark(*m_plan.mark)) {
        notPutBack.push_back(u"HKEY_LOCAL_MACHINE\\" + m_plan.mark->key);
    }
    for (auto file = m_plan.files.rbegin(); file != m_plan.files.rend(); ++file) {
        if (file->kept.empty()) {
            if (!DeleteIfThere(file->target)) {
                notPutBack.push_back(file->target);
            }
        } else if (IsThere(file->kept)) {
            // The kept copy goes back over the new file in one durable rename, as the new file came; a
            // copy that cannot go back stays, and the log names it.
            if (!MoveFileExW(file->kept.c_str(), file->target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                notPutBack.push_back(file->target + u" (its old content is in " + file->kept + u")");
            }
        }
        if (!DeleteIfThere(file->scratch)) {
            notPutBack.push_back(file->scratch);
        }
        if (!file->kept.empty() && !DeleteIfThere(InstallPlan::CopyScratchOf(file->kept))) {
            notPutBack.push_back(InstallPlan::CopyScratchOf(file->kept));
        }
    }
    for (auto folder = m_plan.folders.rbegin(); folder != m_plan.folders.rend(); ++folder) {
        if (!RemoveFolderIfThere(*folder)) {
            notPutBack.push_back(*folder);
        }
    }
    SyncChangedFolders();
    return notPutBack;
}

void InstallJournal::End() {
    SyncChangedFolders();  // what the journal would put back or finish is durable before it goes
    DeleteIfThere(JournalScratch());
    DeleteIfThere(kPath);
    SyncChangedFolders();
}

bool InstallJournal::DeleteIfThere(const std::u16string& path) {
    if (DeleteFileW(path.c_str())) {
        m_changedFolders.insert(HostFolderOf(path));
        return true;
    }
    return IsGone(GetLastError());
}

bool InstallJournal::RemoveFolderIfThere(const std::u16string& path) {
    if (RemoveDirectoryW(path.c_str())) {
        m_changedFolders.insert(HostFolderOf(path));
        return true;
    }
    return IsGone(GetLastError());
}

// The key the install created goes with everything in it; a key that was there gets its old mark back.
bool InstallJournal::RestoreMark(const InstallPlan::Mark& mark) {
    HKEY key = nullptr;
    const std::u16string& opened = mark.missingKey.empty() ? mark.key : mark.missingKey;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, opened.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
        return !mark.missingKey.empty();  // the key the install would have created is not there
    }
    if (!mark.missingKey.empty()) {
        RegCloseKey(key);
        return RegDeleteKeyW(HKEY_LOCAL_MACHINE, mark.missingKey.c_str()) == ERROR_SUCCESS;
    }
    LONG error;
    if (mark.oldValue) {
        DWORD value = *mark.oldValue;
        error = RegSetValueExW(key, kInstalledValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                               sizeof value);
    } else {
        error = RegDeleteValueW(key, kInstalledValue);
        error = IsGone(static_cast<DWORD>(error)) ? ERROR_SUCCESS : error;
    }
    RegCloseKey(key);
    return error == ERROR_SUCCESS;
}

// A deleted name comes back after a power cut until its folder is synced.
void InstallJournal::SyncChangedFolders() {
    for (const std::string& folder : m_changedFolders) {
        ce::detail::SyncFolder(folder);
    }
    m_changedFolders.clear();
}
