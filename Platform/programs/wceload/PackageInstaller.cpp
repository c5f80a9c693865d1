#include "PackageInstaller.h"

#include <cassert>

#include "FileHandle.h"
#include "ce/device.h"
#include "ce/kernel.h"
#include "ce/registry.h"

namespace {

using installpkg::Record;
using installpkg::RecordKind;

constexpr char kLogName[] = "installer";
constexpr DWORD kReadLimit = installpkg::kMaxPackageSize + 4096;
constexpr char16_t kAppsKey[] = u"Software\\Apps\\";

std::u16string ParentFolder(const std::u16string& path) {
    size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos || slash == 0 ? std::u16string(u"\\") : path.substr(0, slash);
}

bool FolderExists(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string Joined(const std::vector<std::u16string>& paths) {
    std::string text;
    for (const std::u16string& path : paths) {
        text += (text.empty() ? "" : ", ") + ce::ToUtf8(path);
    }
    return text;
}

}  // namespace

bool PackageInstaller::Install() {
    LogEvent("handed", {{"quiet", m_quiet ? "1" : "0"}});
    if (!ReadPackage() || !CheckRecords()) {
        LogFailure("unchanged");
        return false;
    }
    if (!CreateFolders() || !WriteFiles() || !PlaceFiles() || !RunPrograms() || !MarkInstalled()) {
        std::vector<std::u16string> notPutBack = m_journal.RollBack();
        LogFailure(notPutBack.empty() ? "put back" : "not put back: " + Joined(notPutBack));
        return false;
    }
    m_journal.Commit();
    LogEvent("installed", {{"records", std::to_string(m_records.size())}});
    return true;
}

bool PackageInstaller::ReadPackage() {
    std::string package = ce::ToUtf8(m_package);
    FileHandle file = OpenFile(m_package.c_str(), GENERIC_READ, OPEN_EXISTING);
    if (!file) {
        return Fail("read package", package, GetLastError(), "the package cannot be opened");
    }
    DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > kReadLimit) {
        return Fail("read package", package, 0, "the package is too large or its size cannot be read");
    }
    std::string bytes(size, '\0');
    DWORD done = 0;
    while (done < size) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + done, size - done, &read, nullptr) || read == 0) {
            return Fail("read package", package, GetLastError(), "the package cannot be read");
        }
        done += read;
    }
    std::string error;
    return installpkg::Read(bytes, &m_records, &error) || Fail("read package", package, 0, error);
}

// Every record is judged, and every target against the device, before anything is changed.
bool PackageInstaller::CheckRecords() {
    int applications = 0;
    for (const Record& record : m_records) {
        if (record.kind == RecordKind::Application) {
            if (++applications > 1 || record.name.find('\\') != std::string::npos) {
                return Fail("check", record.name, 0,
                            "the package names its application more than once or with a backslash");
            }
            continue;
        }
        if (!CheckDevicePath(record)) {
            return false;
        }
        if (record.kind == RecordKind::File) {
            m_packageFiles.insert(ce::FromUtf8(record.name));
        } else if (record.kind == RecordKind::Folder) {
            m_packageFolders.insert(ce::FromUtf8(record.name));
        }
    }
    for (const Record& record : m_records) {
        if (record.kind != RecordKind::Application &&
            (!CheckFoldersOnTheWay(record) || !CheckTarget(record))) {
            return false;
        }
    }
    return true;
}

bool PackageInstaller::CheckDevicePath(const Record& record) {
    std::u16string path = ce::FromUtf8(record.name);
    bool absolute = path.size() > 1 && path[0] == u'\\' && path.back() != u'\\';
    if (!absolute || ce::HostPath(path).empty() || path.find(u'/') != std::u16string::npos) {
        return Fail("check", record.name, 0, "the package names an unusable device path: " + record.name);
    }
    if (record.kind == RecordKind::Run && record.data.find('\0') != std::string::npos) {
        return Fail("check", record.name, 0,
                    "the package gives a command line with a NUL for " + record.name);
    }
    return true;
}

// No folder above a target may be a file, on the device or in the package.
bool PackageInstaller::CheckFoldersOnTheWay(const Record& record) {
    for (std::u16string at = ParentFolder(ce::FromUtf8(record.name)); at != u"\\"; at = ParentFolder(at)) {
        DWORD attributes = GetFileAttributesW(at.c_str());
        bool isFile = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        if (isFile || m_packageFiles.count(at) != 0) {
            return Fail("check", record.name, 0,
                        "the folder " + ce::ToUtf8(at) + " on the way to " + record.name + " is a file");
        }
    }
    return true;
}

bool PackageInstaller::CheckTarget(const Record& record) {
    std::u16string path = ce::FromUtf8(record.name);
    DWORD attributes = GetFileAttributesW(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    bool isFolder = exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    bool isPackageFile = m_packageFiles.count(path) != 0;
    switch (record.kind) {
        case RecordKind::Folder:
            if ((exists && !isFolder) || isPackageFile) {
                return Fail("check", record.name, 0, "the place of the folder " + record.name + " is a file");
            }
            break;
        case RecordKind::File:
            if (isFolder || m_packageFolders.count(path) != 0) {
                return Fail("check", record.name, 0, "the target " + record.name + " is a folder");
            }
            if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
                return Fail("check", record.name, 0, "the target " + record.name + " is read-only");
            }
            break;
        case RecordKind::Run:
            if ((!exists || isFolder) && !isPackageFile) {
                return Fail("check", record.name, 0,
                            "the program " + record.name + " is neither on the device nor in the package");
            }
            break;
        case RecordKind::Application:
            break;
    }
    return true;
}

// The target with the suffix (and a number when needed), a name that neither exists nor is a target of
// the package. Should every try be taken, the last is returned: creating it then fails, never overwrites.
std::u16string PackageInstaller::FreeName(const std::u16string& target, const std::u16string& suffix) const {
    std::u16string name = target + suffix;
    for (int number = 2; number < 100; ++number) {
        if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES && m_packageFiles.count(name) == 0) {
            break;
        }
        name = target + suffix + ce::FromUtf8(std::to_string(number));
    }
    return name;
}

bool PackageInstaller::CreateFolders() {
    for (const Record& record : m_records) {
        if (record.kind != RecordKind::Folder && record.kind != RecordKind::File) {
            continue;
        }
        std::u16string path = ce::FromUtf8(record.name);
        std::u16string folder = record.kind == RecordKind::Folder ? path : ParentFolder(path);
        // Each missing ancestor, outermost first.
        std::vector<std::u16string> missing;
        for (std::u16string at = folder; at != u"\\" && !FolderExists(at); at = ParentFolder(at)) {
            missing.insert(missing.begin(), at);
        }
        for (const std::u16string& create : missing) {
            if (DWORD error = m_journal.CreateFolder(create)) {
                return Fail("create folder", ce::ToUtf8(create), error,
                            "the folder " + ce::ToUtf8(create) + " cannot be created");
            }
        }
    }
    return true;
}

// Every new file is written whole beside its target before the first target is touched.
bool PackageInstaller::WriteFiles() {
    for (const Record& record : m_records) {
        if (record.kind != RecordKind::File) {
            continue;
        }
        m_scratch.push_back(FreeName(ce::FromUtf8(record.name), u".tmp"));
        if (DWORD error = m_journal.WriteScratchFile(m_scratch.back(), record.data)) {
            return Fail("write file", record.name, error, "the file " + record.name + " cannot be written");
        }
    }
    return true;
}

bool PackageInstaller::PlaceFiles() {
    size_t next = 0;
    for (const Record& record : m_records) {
        if (record.kind != RecordKind::File) {
            continue;
        }
        assert(next < m_scratch.size() && "WriteFiles wrote one scratch file per file record");
        std::u16string target = ce::FromUtf8(record.name);
        std::u16string kept;
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
            kept = FreeName(target, u".old");
            if (DWORD error = m_journal.KeepCopy(target, kept)) {
                return Fail(
                    "keep replaced file", record.name, error,
                    "the installed file " + record.name + " cannot be kept until the install is done");
            }
        }
        if (DWORD error = m_journal.PlaceFile(m_scratch[next++], target, kept)) {
            return Fail("place file", record.name, error,
                        "the file " + record.name + " cannot be put in place");
        }
    }
    return true;
}

bool PackageInstaller::RunPrograms() {
    for (const Record& record : m_records) {
        if (record.kind != RecordKind::Run) {
            continue;
        }
        std::u16string program = ce::FromUtf8(record.name);
        std::u16string commandLine = ce::FromUtf8(record.data);
        PROCESS_INFORMATION process = {};
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            nullptr, &process)) {
            return Fail("run program", record.name, GetLastError(),
                        "the program " + record.name + " cannot be started");
        }
        DWORD exitCode = STILL_ACTIVE;
        bool ended = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        LogEvent("ran", {{"program", record.name},
                         {"command_line", record.data},
                         {"exit_code", std::to_string(exitCode)}});
        if (!ended || exitCode != 0) {
            return Fail("run program", record.name, 0,
                        "the program " + record.name + " ended with exit code " + std::to_string(exitCode));
        }
    }
    return true;
}

// The last step: the mark says that every other step ran.
bool PackageInstaller::MarkInstalled() {
    for (const Record& record : m_records) {
        if (record.kind != RecordKind::Application) {
            continue;
        }
        HKEY key = nullptr;
        DWORD installed = 1;
        LONG error = m_journal.CreateKey(kAppsKey + ce::FromUtf8(record.name), &key);
        if (error == ERROR_SUCCESS) {
            error = RegSetValueExW(key, u"Instl", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&installed),
                                   sizeof installed);
            RegCloseKey(key);
        }
        if (error != ERROR_SUCCESS) {
            return Fail("mark installed", record.name, static_cast<DWORD>(error),
                        "the application " + record.name + " cannot be marked installed");
        }
    }
    return true;
}

bool PackageInstaller::Fail(const std::string& step, const std::string& path, DWORD error,
                            const std::string& reason) {
    m_problem = reason;
    m_failure = {{"step", step}, {"path", path}};
    if (error != 0) {
        m_failure.emplace_back("error", std::to_string(error));
    }
    m_failure.emplace_back("reason", reason);
    return false;
}

// The failure's line says what failed and in what state the device was left.
void PackageInstaller::LogFailure(const std::string& deviceState) {
    std::vector<std::pair<std::string, std::string>> fields = m_failure;
    fields.emplace_back("device", deviceState);
    LogEvent("failed", std::move(fields));
}

void PackageInstaller::LogEvent(const std::string& event,
                                std::vector<std::pair<std::string, std::string>> fields) {
    fields.insert(fields.begin(), {{"event", event}, {"package", ce::ToUtf8(m_package)}});
    ce::AppendDeviceLog(kLogName, fields);
}
