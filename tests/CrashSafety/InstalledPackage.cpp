// The files an install puts on the device: each save installs a package of the generation through the
// installer's own code (a replaced file, and one more in a folder that the first save makes), after an
// install that makes a folder and a file and fails at its last step, the installed mark, and is put
// back. After a kill or a cut, the next installer run's recovery must leave the files of one generation
// whole, and no scratch or kept file, nothing of the failed install and no journal.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "InstallJournal.h"
#include "InstallPackage.h"
#include "PackageInstaller.h"
#include "SavedFile.h"
#include "ce/device.h"

namespace crash_test {
namespace {

using installpkg::Record;
using installpkg::RecordKind;

const std::vector<std::string> kFiles = {"\\Program Files\\Tool\\Tool.txt",
                                         "\\Program Files\\Tool\\Data\\values.bin"};

std::string Content(uint32_t generation, size_t file) {
    return "generation " + std::to_string(generation) + " of file " + std::to_string(file) + "\n" +
           std::string(1000 + file * 3000, static_cast<char>('a' + generation % 26));
}

std::vector<Record> Package(uint32_t generation) {
    std::vector<Record> records;
    for (size_t file = 0; file < kFiles.size(); ++file) {
        records.push_back({RecordKind::File, kFiles[file], Content(generation, file)});
    }
    return records;
}

// A name the registry refuses fails the install at its last step, its folder and file made.
std::vector<Record> FailingPackage() {
    return {{RecordKind::Application, std::string(300, 'n'), {}},
            {RecordKind::File, "\\Program Files\\Tool\\Extra\\extra.txt", "made and taken back"}};
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool ReadsAs(const std::string& devicePath, const std::string& expected) {
    std::ifstream in(ce::HostPath(ce::FromUtf8(devicePath)), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.good() || in.eof() ? content == expected : false;
}

class InstalledPackage : public SavedFile {
public:
    bool Prepare() override {
        return CreateDirectoryW(u"\\Windows", nullptr) && CreateDirectoryW(u"\\Temp", nullptr);
    }

    bool Save(uint32_t generation) override {
        return !Install(FailingPackage()) && Install(Package(generation));
    }

    // What the next installer run does first.
    std::optional<uint32_t> Check(uint32_t finished, uint32_t started) override {
        PackageInstaller::FinishInterruptedInstall();
        return SavedFile::Check(finished, started);
    }

protected:
    bool Holds(uint32_t generation) override {
        for (size_t file = 0; file < kFiles.size(); ++file) {
            if (!ReadsAs(kFiles[file], Content(generation, file))) {
                return false;
            }
        }
        std::string tool = ce::HostPath(u"\\Program Files\\Tool");
        return Names(tool) == std::set<std::string>{"Tool.txt", "Data"} &&
               Names(tool + "/Data") == std::set<std::string>{"values.bin"} &&
               Names(ce::HostPath(u"\\Windows")).empty();
    }

private:
    static bool Install(const std::vector<Record>& records) {
        std::ofstream(ce::HostPath(u"\\Temp\\Tool.cab"), std::ios::binary | std::ios::trunc)
            << installpkg::Write(records);
        return PackageInstaller(u"\\Temp\\Tool.cab", true).Install();
    }
};

}  // namespace

std::unique_ptr<SavedFile> MakeInstalledPackage() {
    return std::make_unique<InstalledPackage>();
}

}  // namespace crash_test
