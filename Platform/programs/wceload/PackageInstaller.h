// Installs one package of the installer's own format (InstallPackage.h) into the device, all or nothing.
// It reads and checks the whole package first, and every target against the device (a folder where a
// file goes, a read-only file, a file on the way to a target, a program that is nowhere), so that a
// damaged or hostile package, or one the device cannot take, changes nothing. Then it plans every change
// and writes the plan to its journal, creates the folders, writes every file beside its target, keeps a
// copy of each file it replaces, puts the files in place, runs the package's programs and, last, marks
// the application installed. A failure at any of these steps puts the device back as it was
// (InstallJournal). One install runs at a time (InstallLock), and each first finishes what an install
// that was killed left. Each outcome goes to the device log "installer".
#pragma once

#include <set>
#include <string>
#include <vector>

#include "InstallJournal.h"
#include "InstallPackage.h"
#include "ce/types.h"

class PackageInstaller {
public:
    // The device path of the package; quiet when the command line asked for no user interface.
    PackageInstaller(std::u16string packagePath, bool quiet)
        : m_package(std::move(packagePath)), m_quiet(quiet) {}

    // True when every step ran; the reason of a failure is in Problem().
    bool Install();
    const std::string& Problem() const { return m_problem; }

    // An install that was killed or cut off by a power loss left its journal: its device is put back,
    // or, when every step had run, its kept copies go; the log says which. Called with the lock held.
    static void FinishInterruptedInstall();

private:
    // Paths of the device compared as its file system does, without regard to case.
    struct PathLess {
        bool operator()(const std::u16string& a, const std::u16string& b) const {
            return _wcsicmp(a.c_str(), b.c_str()) < 0;
        }
    };

    bool ReadPackage();
    bool CheckRecords();
    bool CheckDevicePath(const installpkg::Record& record);
    bool CheckFoldersOnTheWay(const installpkg::Record& record);
    bool CheckTarget(const installpkg::Record& record);
    std::u16string FreeName(const std::u16string& target, const std::u16string& suffix) const;
    bool IsTaken(const std::u16string& name) const;

    InstallPlan Plan();
    bool BeginJournal();

    bool CreateFolders();
    bool WriteFiles();
    bool PlaceFiles();
    bool RunPrograms();
    bool MarkInstalled();
    bool Commit();

    // Records why the install fails: the step, the path or name it was at, and the system error (0 when
    // there is none).
    bool Fail(const std::string& step, const std::string& path, DWORD error, const std::string& reason);
    void LogFailure(const std::string& deviceState);
    void LogEvent(const std::string& event, std::vector<std::pair<std::string, std::string>> fields = {});

    std::u16string m_package;
    bool m_quiet = false;
    std::vector<installpkg::Record> m_records;
    std::set<std::u16string, PathLess> m_packageFiles;    // the package's file targets
    std::set<std::u16string, PathLess> m_packageFolders;  // the package's folders
    std::set<std::u16string, PathLess> m_planned;         // the scratch and kept names chosen so far
    InstallJournal m_journal;
    std::vector<std::pair<std::string, std::string>> m_failure;  // the log fields of the failure
    std::string m_problem;
};
