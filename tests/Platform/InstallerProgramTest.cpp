// The installer stand-in "\Windows\wceload.exe" and its package format: packages are written and read
// back whole, damage is found, and the real program installs a good package, refuses a damaged or hostile
// one or one whose targets cannot take it, and puts the device back when a later step fails.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

#include "InstallPackage.h"
#include "Platform/TempDevice.h"
#include "ce/device.h"
#include "ce/kernel.h"
#include "ce/registry.h"

namespace {

using installpkg::Record;
using installpkg::RecordKind;

const std::vector<Record> kGoodRecords = {
    {RecordKind::Application, "Sample Maker Tool", {}},
    {RecordKind::Folder, "\\Program Files\\Tool\\Data", {}},
    {RecordKind::File, "\\Program Files\\Tool\\Tool.txt", "first file\r\n"},
    {RecordKind::File, "\\Program Files\\Tool\\Data\\values.bin", std::string("\0\1\2\3", 4)},
};

TEST(InstallPackageFormat, ReadsBackWhatWasWrittenAndIgnoresBytesAfterItsSize) {
    std::string package = installpkg::Write(kGoodRecords);
    ASSERT_FALSE(package.empty());
    EXPECT_EQ(package.substr(0, 4), "DIPK");
    uint32_t total = static_cast<uint8_t>(package[8]) | static_cast<uint8_t>(package[9]) << 8 |
                     static_cast<uint8_t>(package[10]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(package[11])) << 24;
    EXPECT_EQ(total, package.size()) << "the total size lies at offset 8, where old systems cut the file";

    std::vector<Record> records;
    std::string error;
    ASSERT_TRUE(installpkg::Read(package + "appended signature", &records, &error)) << error;
    ASSERT_EQ(records.size(), kGoodRecords.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].kind, kGoodRecords[i].kind);
        EXPECT_EQ(records[i].name, kGoodRecords[i].name);
        EXPECT_EQ(records[i].data, kGoodRecords[i].data);
    }
    EXPECT_TRUE(installpkg::Write({{RecordKind::File, "", "no name"}}).empty());
    EXPECT_TRUE(installpkg::Write({{RecordKind::File, std::string(600, 'n'), ""}}).empty());
}

// Makes the header's checksum match a body that a test changed.
void SetChecksum(std::string& package) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(package.data()) + installpkg::kHeaderSize,
                static_cast<uInt>(package.size() - installpkg::kHeaderSize));
    for (int i = 0; i < 4; ++i) {
        package[16 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
}

TEST(InstallPackageFormat, RefusesCutDamagedAndHostilePackagesWithAReason) {
    const std::string package = installpkg::Write(kGoodRecords);
    std::vector<Record> records;
    std::string error;
    auto refused = [&](const std::string& bytes, const std::string& reasonPart) {
        error.clear();
        bool read = installpkg::Read(bytes, &records, &error);
        EXPECT_NE(error.find(reasonPart), std::string::npos) << error;
        return !read && records.empty();
    };
    EXPECT_TRUE(refused(package.substr(0, package.size() - 1), "cut off"));
    EXPECT_TRUE(refused(package.substr(0, 10), "shorter than its header"));
    EXPECT_TRUE(refused("MSCF" + package.substr(4), "not an install package"));

    std::string flipped = package;
    flipped[flipped.size() / 2] ^= 0x40;
    EXPECT_TRUE(refused(flipped, "damaged"));

    // A record that claims more bytes than the package holds, under a checksum that matches.
    std::string hostile = installpkg::Write({{RecordKind::File, "\\a.txt", "abcdef"}});
    hostile[installpkg::kHeaderSize + 1 + 2 + 6 + 3] = 0x7F;
    SetChecksum(hostile);
    EXPECT_TRUE(refused(hostile, "runs past the end"));

    std::string unknownKind = installpkg::Write({{static_cast<RecordKind>(9), "\\x", ""}});
    EXPECT_TRUE(refused(unknownKind, "unknown kind"));
}

class InstallerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(u"\\Windows", nullptr));
        ASSERT_TRUE(CreateDirectoryW(u"\\Temp", nullptr));
        std::filesystem::create_symlink(CE_INSTALLER_PROGRAM, device.Fs("Windows/wceload.exe"));
        std::filesystem::create_symlink(CE_TEST_PROGRAM, device.Fs("Windows/helper.exe"));
    }

    void PutPackage(const std::string& bytes) { device.WriteHostFile(device.Fs("Temp/Tool.cab"), bytes); }

    // Starts the installer with this command line; its process, or null.
    HANDLE StartInstaller(const std::u16string& commandLine) {
        std::u16string line = commandLine;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessW(u"\\Windows\\wceload.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, nullptr, &process)) {
            return nullptr;
        }
        CloseHandle(process.hThread);
        return process.hProcess;
    }
    // Waits for the installer's end; its exit code.
    DWORD EndOf(HANDLE process) {
        EXPECT_EQ(WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
        DWORD exitCode = 99;
        GetExitCodeProcess(process, &exitCode);
        CloseHandle(process);
        return exitCode;
    }
    // Runs the installer with this command line to its end; its exit code.
    DWORD RunInstaller(const std::u16string& commandLine) {
        HANDLE process = StartInstaller(commandLine);
        return process != nullptr ? EndOf(process) : 99;
    }
    // Waits until the installer log has a line with the package and one of the events; false after 30 s.
    bool WaitForLogLine(const std::string& package, const std::vector<std::string>& events) {
        for (int tries = 0; tries < 3000; ++tries) {
            for (const std::string& line : ce::ReadDeviceLog("installer")) {
                if (line.find(package) != std::string::npos &&
                    std::any_of(events.begin(), events.end(), [&](const std::string& event) {
                        return line.find(R"("event":")" + event + '"') != std::string::npos;
                    })) {
                    return true;
                }
            }
            Sleep(10);
        }
        return false;
    }

    bool Exists(const std::string& relative) { return std::filesystem::exists(device.Fs(relative)); }
    std::string Read(const std::string& relative) {
        std::ifstream in(device.Fs(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    DWORD InstalledMark(const char16_t* app) {
        HKEY key = nullptr;
        DWORD value = 0;
        DWORD size = sizeof value;
        std::u16string path = std::u16string(u"Software\\Apps\\") + app;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &key) == ERROR_SUCCESS) {
            RegQueryValueExW(key, u"Instl", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(key);
        }
        return value;
    }
    std::set<std::string> Names(const std::string& relativeFolder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(device.Fs(relativeFolder))) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    void SetInstalledMark(const char16_t* app, DWORD value) {
        HKEY key = nullptr;
        std::u16string path = std::u16string(u"Software\\Apps\\") + app;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, u"Instl", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    std::string LastLog() {
        std::vector<std::string> lines = ce::ReadDeviceLog("installer");
        return lines.empty() ? std::string() : lines.back();
    }

    ce::test::TempDevice device;
};

TEST_F(InstallerProgram, InstallsFilesFoldersAndItsMarkThenRunsTheProgramsOfThePackage) {
    std::vector<Record> records = kGoodRecords;
    records.push_back({RecordKind::Run, "\\Windows\\helper.exe", "exit 0"});
    PutPackage(installpkg::Write(records));

    EXPECT_EQ(RunInstaller(u" /noui \"\\Temp\\Tool.cab\" "), 0u);
    EXPECT_EQ(Read("Program Files/Tool/Tool.txt"), "first file\r\n");
    EXPECT_EQ(Read("Program Files/Tool/Data/values.bin"), std::string("\0\1\2\3", 4));
    EXPECT_FALSE(Exists("Program Files/Tool/Tool.txt.tmp"));
    EXPECT_EQ(InstalledMark(u"Sample Maker Tool"), 1u);

    std::vector<std::string> log = ce::ReadDeviceLog("installer");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find(R"("event":"handed")"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(R"("package":"\\Temp\\Tool.cab")"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(R"("quiet":"1")"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find(R"("exit_code":"0")"), std::string::npos) << log[1];
    EXPECT_NE(log[2].find(R"("event":"installed")"), std::string::npos) << log[2];
}

TEST_F(InstallerProgram, ReplacesAnInstalledFileWhole) {
    device.WriteHostFile(device.Fs("Program Files/Tool/Tool.txt"), "old version");
    PutPackage(installpkg::Write(kGoodRecords));
    EXPECT_EQ(RunInstaller(u"\"\\Temp\\Tool.cab\""), 0u);
    EXPECT_EQ(Read("Program Files/Tool/Tool.txt"), "first file\r\n");
    EXPECT_EQ(Names("Program Files/Tool"), (std::set<std::string>{"Tool.txt", "Data"})) << "no copy is left";
    EXPECT_NE(ce::ReadDeviceLog("installer").front().find(R"("quiet":"0")"), std::string::npos);
}

// The first file would replace an installed one; a later target cannot take its file. The package is
// refused before the first file is touched.
TEST_F(InstallerProgram, APackageWhoseTargetCannotTakeItsFileIsRefusedBeforeAnythingChanges) {
    device.WriteHostFile(device.Fs("Program Files/Tool/Tool.txt"), "old version\n");
    device.WriteHostFile(device.Fs("Program Files/Tool/Busy/inside.txt"), "a folder's content");
    device.WriteHostFile(device.Fs("Program Files/Tool/Locked.txt"), "locked");
    ASSERT_TRUE(SetFileAttributesW(u"\\Program Files\\Tool\\Locked.txt", FILE_ATTRIBUTE_READONLY));
    const std::set<std::string> before = Names("Program Files/Tool");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\\Program Files\\Tool\\Busy", "is a folder"},
        {"\\Program Files\\Tool\\Locked.txt", "is read-only"},
        {"\\Program Files\\Tool\\Tool.txt\\inner.txt", "is a file"},
    };
    for (const auto& [target, reason] : cases) {
        PutPackage(installpkg::Write({{RecordKind::Application, "Sample Maker Tool", {}},
                                      {RecordKind::File, "\\Program Files\\Tool\\Tool.txt", "new version"},
                                      {RecordKind::File, target, "second file"}}));
        EXPECT_EQ(RunInstaller(u"/noui \"\\Temp\\Tool.cab\""), 1u) << target;
        EXPECT_EQ(Read("Program Files/Tool/Tool.txt"), "old version\n") << target;
        EXPECT_EQ(Names("Program Files/Tool"), before) << target;
        EXPECT_EQ(InstalledMark(u"Sample Maker Tool"), 0u);
        const std::string line = LastLog();
        EXPECT_NE(line.find(R"("step":"check")"), std::string::npos) << line;
        EXPECT_NE(line.find(reason), std::string::npos) << line;
        EXPECT_NE(line.find(R"("device":"unchanged")"), std::string::npos) << line;
    }
    EXPECT_EQ(Read("Program Files/Tool/Locked.txt"), "locked");
}

// Every file is in place when a program of the package cannot start or fails, or the mark cannot be
// set: the replaced file comes back, the new files and folders go, and the mark stays unset.
TEST_F(InstallerProgram, AStepThatFailsAfterTheFilesArePlacedPutsTheDeviceBack) {
    device.WriteHostFile(device.Fs("Program Files/Tool/Tool.txt"), "old version\n");
    SetInstalledMark(u"Sample Maker Tool", 0);  // an earlier install that did not finish
    const Record notAProgram = {RecordKind::Run, "\\Program Files\\Tool\\Tool.txt", ""};
    const Record failingProgram = {RecordKind::Run, "\\Windows\\helper.exe", "exit 3"};
    const Record unmarkable = {RecordKind::Application, std::string(300, 'n'), {}};
    const std::vector<std::tuple<std::vector<Record>, std::string>> cases = {
        {{kGoodRecords[0], notAProgram}, R"("step":"run program")"},
        {{kGoodRecords[0], failingProgram}, "exit code 3"},
        {{unmarkable}, R"("step":"mark installed")"},
    };
    for (const auto& [changes, reason] : cases) {
        std::vector<Record> records = kGoodRecords;
        records[0] = changes[0];  // the application
        records.insert(records.end(), changes.begin() + 1, changes.end());
        PutPackage(installpkg::Write(records));
        EXPECT_EQ(RunInstaller(u"/noui \"\\Temp\\Tool.cab\""), 1u) << reason;
        EXPECT_EQ(Read("Program Files/Tool/Tool.txt"), "old version\n") << reason;
        EXPECT_EQ(Names("Program Files/Tool"), std::set<std::string>{"Tool.txt"}) << reason;
        EXPECT_EQ(InstalledMark(u"Sample Maker Tool"), 0u) << reason;
        const std::string line = LastLog();
        EXPECT_NE(line.find(reason), std::string::npos) << line;
        EXPECT_NE(line.find(R"("device":"put back")"), std::string::npos) << line;
    }
}

TEST_F(InstallerProgram, ADamagedOrHostilePackageChangesNothing) {
    device.WriteHostFile(device.Fs("Program Files/Tool/Tool.txt"), "old version");
    std::string good = installpkg::Write(kGoodRecords);
    std::string damaged = good;
    damaged[damaged.size() - 2] ^= 0x01;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {good.substr(0, good.size() / 2), "cut off"},
        {damaged, "damaged"},
        {installpkg::Write({{RecordKind::Folder, "\\Program Files\\New", {}},
                            {RecordKind::File, "\\Program Files\\..\\..\\escape.txt", "x"}}),
         "unusable device path"},
        {installpkg::Write({{RecordKind::Folder, "\\Program Files\\New", {}},
                            {RecordKind::File, "relative.txt", "x"}}),
         "unusable device path"},
    };
    for (const auto& [bytes, reason] : cases) {
        PutPackage(bytes);
        EXPECT_EQ(RunInstaller(u"/noui \"\\Temp\\Tool.cab\""), 1u) << reason;
        EXPECT_NE(LastLog().find(reason), std::string::npos) << LastLog();
        EXPECT_EQ(Read("Program Files/Tool/Tool.txt"), "old version");
        EXPECT_FALSE(Exists("Program Files/New"));
        EXPECT_FALSE(Exists("Program Files/Tool/Data"));
        EXPECT_EQ(InstalledMark(u"Sample Maker Tool"), 0u);
    }
    EXPECT_FALSE(Exists("escape.txt"));
}

TEST_F(InstallerProgram, AMissingPackageOrNoneNamedIsAClearFailure) {
    EXPECT_EQ(RunInstaller(u"\"\\Temp\\None.cab\""), 1u);
    EXPECT_NE(LastLog().find("cannot be opened"), std::string::npos) << LastLog();
    EXPECT_EQ(RunInstaller(u"/noui"), 2u);
    EXPECT_NE(LastLog().find("no package was named"), std::string::npos) << LastLog();
}

// The first install holds still in its program while a second one, replacing the same files, is
// started: the second waits, and then installs whole after the first.
TEST_F(InstallerProgram, ASecondInstallWaitsForTheFirstAndBothEndWhole) {
    device.WriteHostFile(device.Fs("Program Files/Tool/Tool.txt"), "old version");
    auto package = [](const std::string& content) {
        return std::vector<Record>{{RecordKind::Application, "Sample Maker Tool", {}},
                                   {RecordKind::File, "\\Program Files\\Tool\\Tool.txt", content},
                                   {RecordKind::File, "\\Program Files\\Tool\\Data\\values.bin", content}};
    };
    std::vector<Record> first = package("first");
    first.push_back({RecordKind::Run, "\\Windows\\helper.exe", "await first"});
    device.WriteHostFile(device.Fs("Temp/First.cab"), installpkg::Write(first));
    device.WriteHostFile(device.Fs("Temp/Second.cab"), installpkg::Write(package("second")));
    HANDLE running = CreateEventW(nullptr, TRUE, FALSE, u"first running");
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, u"first");

    HANDLE firstInstall = StartInstaller(u"/noui \"\\Temp\\First.cab\"");
    ASSERT_NE(firstInstall, nullptr);
    ASSERT_EQ(WaitForSingleObject(running, 30000), WAIT_OBJECT_0);
    HANDLE secondInstall = StartInstaller(u"/noui \"\\Temp\\Second.cab\"");
    ASSERT_NE(secondInstall, nullptr);
    EXPECT_TRUE(WaitForLogLine("Second.cab", {"waits", "installed"}));
    SetEvent(go);
    EXPECT_EQ(EndOf(firstInstall), 0u);
    EXPECT_EQ(EndOf(secondInstall), 0u);
    CloseHandle(go);
    CloseHandle(running);

    EXPECT_TRUE(WaitForLogLine("Second.cab", {"waits"})) << "the second install did not wait for the first";
    EXPECT_NE(LastLog().find("Second.cab"), std::string::npos) << LastLog();
    EXPECT_EQ(Read("Program Files/Tool/Tool.txt"), "second");
    EXPECT_EQ(Read("Program Files/Tool/Data/values.bin"), "second");
    EXPECT_EQ(Names("Program Files/Tool"), (std::set<std::string>{"Tool.txt", "Data"}));
    EXPECT_EQ(Names("Program Files/Tool/Data"), std::set<std::string>{"values.bin"});
}

// An install killed while its program runs has replaced a file and made a folder, a file and its mark.
// The next installer run, even one whose package is missing, puts that device back and leaves no
// scratch or kept file and no journal.
TEST_F(InstallerProgram, AKilledInstallIsPutBackByTheNextRun) {
    device.WriteHostFile(device.Fs("Program Files/Tool/Tool.txt"), "old version");
    std::vector<Record> records = kGoodRecords;
    records.push_back({RecordKind::Run, "\\Windows\\helper.exe", "await killed"});
    PutPackage(installpkg::Write(records));
    HANDLE running = CreateEventW(nullptr, TRUE, FALSE, u"killed running");
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, u"killed");

    HANDLE install = StartInstaller(u"/noui \"\\Temp\\Tool.cab\"");
    ASSERT_NE(install, nullptr);
    ASSERT_EQ(WaitForSingleObject(running, 30000), WAIT_OBJECT_0);
    ASSERT_TRUE(TerminateProcess(install, 9));
    EXPECT_EQ(EndOf(install), 9u);
    SetEvent(go);
    ASSERT_EQ(Read("Program Files/Tool/Tool.txt"), "first file\r\n") << "killed after its files were placed";

    EXPECT_EQ(RunInstaller(u"/noui \"\\Temp\\None.cab\""), 1u);
    std::vector<std::string> log = ce::ReadDeviceLog("installer");
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(log[2].find(R"("event":"interrupted","package":"\\Temp\\Tool.cab","device":"put back")"),
              std::string::npos) << log[2];
    EXPECT_EQ(Read("Program Files/Tool/Tool.txt"), "old version");
    EXPECT_EQ(Names("Program Files/Tool"), std::set<std::string>{"Tool.txt"});
    EXPECT_EQ(InstalledMark(u"Sample Maker Tool"), 0u);
    EXPECT_EQ(Names("Windows"), (std::set<std::string>{"wceload.exe", "helper.exe"}));
    CloseHandle(go);
    CloseHandle(running);
}

}  // namespace
