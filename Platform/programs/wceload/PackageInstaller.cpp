#include "PackageInstaller.h"

#include <cassert>

#include "FileHandle.h"
#include "InstallLock.h"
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

// The installed mark of the key as it is before the install, so that a put back can restore it.
InstallPlan::Mark MarkAsItIs(const std::u16string& keyPath) {
    InstallPlan::Mark mark{keyPath, OutermostMissingKey(keyPath), std::nullopt};
    HKEY key = nullptr;
    if (mark.missingKey.empty() &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, 0, &key) == ERROR_SUCCESS) {
        DWORD value = 0;
        DWORD type = 0;
        DWORD size = sizeof value;
        LONG read = RegQueryValueExW(key, u"Instl", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        if (read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value) {
            mark.oldValue = value;
        }
        RegCloseKey(key);
    }
    return mark;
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
    InstallLock lock;
    if (DWORD error = lock.Take([this] { LogEvent("waits"); })) {
        Fail("wait for another install", ce::ToUtf8(m_package), error,
             "the device's install lock cannot be taken");
        LogFailure("unchanged");
        return false;
    }
    FinishInterruptedInstall();
    if (!ReadPackage() || !CheckRecords() || !BeginJournal()) {
        LogFailure("unchanged");
        return false;
    }
    if (!CreateFolders() || !WriteFiles() || !PlaceFiles() || !RunPrograms() || !MarkInstalled() ||
        !Commit()) {
        std::vector<std::u16string> notPutBack = m_journal.PutBack();
        LogFailure(notPutBack.empty() ? "put back" : "not put back: " + Joined(notPutBack));
        m_journal.End();
        return false;
    }
    LogEvent("installed", {{"records", std::to_string(m_records.size())}});
    m_journal.End();
    return true;
}

void PackageInstaller::FinishInterruptedInstall() {
    InstallJournal left;
    bool unreadable = false;
    if (!left.Load(&unreadable)) {
        if (unreadable) {
            ce::AppendDeviceLog(kLogName, {{"event", "interrupted"},
                                           {"journal", ce::ToUtf8(InstallJournal::kPath)},
                                           {"device", "unknown: its journal cannot be read"}});
        }
        return;
    }
    std::string deviceState = "installed";
    if (left.Plan().committed) {
        left.Finish();
    } else {
        std::vector<std::u16string> notPutBack = left.PutBack();
        deviceState = notPutBack.empty() ? "put back" : "not put back: " + Joined(notPutBack);
    }
    ce::AppendDeviceLog(
        kLogName,
        {{"event", "interrupted"}, {"package", ce::ToUtf8(left.Plan().package)}, {"device", deviceState}});
    left.End();
}

bool PackageInstaller::ReadPackage() {
    std::string package = ce::ToUtf8(m_package);
    std::string bytes;
    if (DWORD error = ReadWholeFile(m_package.c_str(), kReadLimit, &bytes)) {
        return error == ERROR_MORE_DATA
                   ? Fail("read package", package, 0, "the package is too large")
                   : Fail("read package", package, error, "the package cannot be opened or read");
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

// The target with the suffix (and a number when needed), a name that is not taken. Should every try be
// taken, the last is returned: creating it then fails, never overwrites.
std::u16string PackageInstaller::FreeName(const std::u16string& target, const std::u16string& suffix) const {
    std::u16string name = target + suffix;
    for (int number = 2; number < 100 && IsTaken(name); ++number) {
        name = target + suffix + ce::FromUtf8(std::to_string(number));
    }
    return name;
}

// A name on the device, a target of the package or one planned already; a kept copy's name takes the
// name its copy is written to first too.
bool PackageInstaller::IsTaken(const std::u16string& name) const {
    for (const std::u16string& candidate : {name, InstallPlan::CopyScratchOf(name)}) {
        if (GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES ||
            m_packageFiles.count(candidate) != 0 || m_planned.count(candidate) != 0) {
            return true;
        }
    }
    return false;
}

// Every change the install will make, decided before the first: the missing folders, outermost first,
// each file's scratch and kept names, and the mark with the state it has now.
InstallPlan PackageInstaller::Plan() {
    InstallPlan plan;
    plan.package = m_package;
    std::set<std::u16string, PathLess> folders;
    for (const Record& record : m_records) {
        if (record.kind != RecordKind::Folder && record.kind != RecordKind::File) {
            continue;
        }
        std::u16string path = ce::FromUtf8(record.name);
        std::u16string folder = record.kind == RecordKind::Folder ? path : ParentFolder(path);
        std::vector<std::u16string> missing;
        for (std::u16string at = folder; at != u"\\" && !FolderExists(at); at = ParentFolder(at)) {
            missing.insert(missing.begin(), at);
        }
        for (const std::u16string& create : missing) {
            if (folders.insert(create).second) {
                plan.folders.push_back(create);
            }
        }
    }
    for (const Record& record : m_records) {
        if (record.kind == RecordKind::File) {
            std::u16string target = ce::FromUtf8(record.name);
            InstallPlan::File& file = plan.files.emplace_back();
            file.target = target;
            file.scratch = *m_planned.insert(FreeName(target, u".tmp")).first;
            if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
                file.kept = *m_planned.insert(FreeName(target, u".old")).first;
            }
        } else if (record.kind == RecordKind::Application) {
            plan.mark = MarkAsItIs(kAppsKey + ce::FromUtf8(record.name));
        }
    }
    return plan;
}

bool PackageInstaller::BeginJournal() {
    if (DWORD error = m_journal.Begin(Plan())) {
        return Fail("write journal", ce::ToUtf8(InstallJournal::kPath), error,
                    "the install's journal cannot be written");
    }
    return true;
}

bool PackageInstaller::CreateFolders() {
    for (const std::u16string& folder : m_journal.Plan().folders) {
        if (DWORD error = m_journal.CreateFolder(folder)) {
            return Fail("create folder", ce::ToUtf8(folder), error,
                        "the folder " + ce::ToUtf8(folder) + " cannot be created");
        }
    }
    return true;
}

// Every new file is written whole beside its target before the first target is touched.
bool PackageInstaller::WriteFiles() {
    auto file = m_journal.Plan().files.begin();
    for (const Record& record : m_records) {
        if (record.kind != RecordKind::File) {
            continue;
        }
        assert(file != m_journal.Plan().files.end() && "the plan has one file per file record");
        if (DWORD error = m_journal.WriteScratchFile((file++)->scratch, record.data)) {
            return Fail("write file", record.name, error, "the file " + record.name + " cannot be written");
        }
    }
    return true;
}

bool PackageInstaller::PlaceFiles() {
    for (const InstallPlan::File& file : m_journal.Plan().files) {
        std::string target = ce::ToUtf8(file.target);
        if (!file.kept.empty()) {
            if (DWORD error = m_journal.KeepCopy(file.target, file.kept)) {
                return Fail("keep replaced file", target, error,
                            "the installed file " + target + " cannot be kept until the install is done");
            }
        }
        if (DWORD error = m_journal.PlaceFile(file.scratch, file.target)) {
            return Fail("place file", target, error, "the file " + target + " cannot be put in place");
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
        LONG error = RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kAppsKey + ce::FromUtf8(record.name)).c_str(), 0,
                                     nullptr, 0, 0, nullptr, &key, nullptr);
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

// The point of no return: once the journal says so, the next run after a kill finishes the install.
bool PackageInstaller::Commit() {
    if (DWORD error = m_journal.Commit()) {
        return Fail("commit", ce::ToUtf8(InstallJournal::kPath), error,
                    "the install's journal cannot be written");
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
