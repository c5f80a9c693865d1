// Modes 1 and 2 of the program: whole forecast updates without a window, run as real processes. How a
// run went is read from the program's device log ("Skyvane"): the exit code only says whether the
// update could be started, as the device's scheduler and the plug-ins expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "CSysInfo.h"
#include "Screens/CommandId.h"
#include "Shell/CMainWindow.h"
#include "SkyvaneDevice.h"
#include "Weather/DeviceUtilities.h"
#include "support/SavedCityTimes.h"

namespace endtoend {
namespace {

using ce::test::LocalNow;
using ce::test::SavedUpdateTime;

const std::vector<std::u16string> kTwoCities = {u"DEBE0001", u"FRXX0002"};

SYSTEMTIME LocalTimeIn(LONGLONG milliseconds) {
    SYSTEMTIME local;
    GetLocalTime(&local);
    CSysInfo::AddToSystemTime(&local, milliseconds);
    return local;
}

bool DeviceWasSwitchedOn() {
    std::vector<std::string> power = ce::ReadDeviceLog("power");
    return std::any_of(power.begin(), power.end(),
                       [](const std::string& line) { return line.find("SetSystemPowerState") != std::string::npos; });
}

// A program that the device started on its own is not the test's child: wait for it through the
// process table before the device goes.
bool WaitUntilNoProgramRuns() {
    for (int i = 0; i < 2000; ++i) {
        if (CountRunningProcesses(u"Skyvane.exe") == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

using SilentUpdate = SkyvaneDevice;

TEST_F(SilentUpdate, WritesEveryCacheAndTheListWithTheNewTimes) {
    WriteCities(kTwoCities);
    EXPECT_EQ(device.Run("cmd_silent_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "0")) << LastProgramLine();
    EXPECT_TRUE(Installed("Cache/DEBE0001.xml"));
    EXPECT_TRUE(Installed("Cache/FRXX0002.xml"));
    FILETIME expected = LocalNow();
    for (int index = 0; index < 2; ++index) {
        FILETIME saved = SavedUpdateTime(index);
        EXPECT_EQ(CompareFileTime(&saved, &expected), 0) << index;
    }
}

TEST_F(SilentUpdate, ADamagedSecondReplyKeepsTheFirstCacheAndTheOldList) {
    WriteCities(kTwoCities);
    SetFault("damage-body@1*1");
    EXPECT_EQ(device.Run("cmd_silent_update"), 0) << "the update ran; its result is in the log";
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "-11")) << LastProgramLine();
    EXPECT_TRUE(Installed("Cache/DEBE0001.xml"));
    EXPECT_FALSE(Installed("Cache/FRXX0002.xml"));
    EXPECT_EQ(ReadInstalled("Cities.dat"), oldList) << "Cities.dat keeps its old times";
}

// The run does not read the cached forecasts: a city whose update fails keeps its cache file as it was,
// for the plug-ins and the next start.
TEST_F(SilentUpdate, ACityWhoseUpdateFailsKeepsItsCachedForecast) {
    WriteCities(kTwoCities);
    ASSERT_EQ(device.Run("cmd_silent_update"), 0);
    const std::string cached = ReadInstalled("Cache/FRXX0002.xml");
    ASSERT_FALSE(cached.empty());
    SetFault("damage-body@1*1");
    EXPECT_EQ(device.Run("cmd_silent_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "-11")) << LastProgramLine();
    EXPECT_EQ(ReadInstalled("Cache/FRXX0002.xml"), cached);
}

TEST_F(SilentUpdate, TheNoWeatherDataPageGivesMinusNine) {
    WriteCities(kTwoCities);
    SetFault("code:2007");
    EXPECT_EQ(device.Run("cmd_silent_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "-9")) << LastProgramLine();
    EXPECT_EQ(ReadInstalled("Cities.dat"), oldList);
}

TEST_F(SilentUpdate, AStalledServerIsCutOffByTheWatchdog) {
    WriteCities(kTwoCities);
    SetFault("stall");
    DeviceProgram run = device.Start("cmd_silent_update");
    ASSERT_TRUE(WaitForServerRequests(1));
    EXPECT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(200))) << "nothing ends it but the watchdog";
    const uint64_t kWatchdogStep = 121 * 1000;
    EXPECT_EQ(AdvanceUntilEnd(run, kWatchdogStep), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "-11")) << LastProgramLine();
    EXPECT_EQ(ReadInstalled("Cities.dat"), oldList);
}

TEST_F(SilentUpdate, ASecondRunWhileTheFirstRunsDoesNothing) {
    WriteCities(kTwoCities);
    SetFault("stall");
    DeviceProgram first = device.Start("cmd_silent_update");
    ASSERT_TRUE(WaitForServerRequests(1));
    EXPECT_EQ(device.Run("cmd_silent_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "not run: another update runs")) << LastProgramLine();
    EXPECT_EQ(ServerRequests(), 1u) << "the second run asked the server nothing";
    EXPECT_EQ(AdvanceUntilEnd(first, 121 * 1000), 0);
}

TEST_F(SilentUpdate, WithoutCitiesNothingIsFetchedOrWritten) {
    EXPECT_EQ(device.Run("cmd_silent_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "skipped: no cities")) << LastProgramLine();
    EXPECT_FALSE(Installed("Cities.dat")) << "a first start must still find no list";
    EXPECT_EQ(ServerRequests(), 0u);
}

using ScheduledUpdate = SkyvaneDevice;

TEST_F(ScheduledUpdate, RearmsTheNotificationThatTheDeviceThenFires) {
    WriteCities(kTwoCities);
    WriteSettings(1, 3, 1);
    EXPECT_EQ(device.Run("cmd_auto_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "0")) << LastProgramLine();
    std::vector<Notification> pending = PendingNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_NE(pending[0].program.find(u"Skyvane.exe"), std::u16string::npos);
    EXPECT_EQ(pending[0].arguments, u"cmd_auto_update");
    SYSTEMTIME due = LocalTimeIn(3 * 3600 * 1000);
    EXPECT_EQ(pending[0].start.wHour, due.wHour);
    EXPECT_EQ(pending[0].start.wMinute, due.wMinute);
    EXPECT_TRUE(DeviceWasSwitchedOn());

    ce::AdvanceVirtualClock(3 * 3600 * 1000 + 60 * 1000);
    std::vector<std::string> lines = ProgramLog(2);
    ASSERT_EQ(lines.size(), 2u) << "the device started the program at the due time";
    EXPECT_TRUE(HasField(lines[1], "mode", "cmd_auto_update"));
    EXPECT_TRUE(HasField(lines[1], "result", "0")) << lines[1];
    std::vector<std::string> started = device.LogLines("programs", 1);
    ASSERT_FALSE(started.empty());
    EXPECT_TRUE(HasField(started.back(), "by", "notification"));
    EXPECT_TRUE(WaitUntilNoProgramRuns());
}

TEST_F(ScheduledUpdate, RoamingOrNoCitiesSkipTheUpdateButStillRearm) {
    WriteSettings(1, 2, 0);
    EXPECT_EQ(device.Run("cmd_auto_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "skipped: no cities")) << LastProgramLine();
    EXPECT_FALSE(Installed("Cities.dat"));
    EXPECT_EQ(PendingNotifications().size(), 1u);

    WriteCities(kTwoCities);
    ASSERT_TRUE(ce::SetProfileString("device", "registration", "roaming"));
    EXPECT_EQ(device.Run("cmd_auto_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "skipped: roaming")) << LastProgramLine();
    EXPECT_EQ(ServerRequests(), 0u);
    EXPECT_EQ(ReadInstalled("Cities.dat"), oldList);
    EXPECT_EQ(PendingNotifications().size(), 1u) << "the old notification was replaced, not added to";
}

// A list cut inside its third city: the runs without a window fetch nothing and save nothing over it,
// keep one copy and log where; the window started next tells the user of that copy and goes on with
// the two cities that could be read, saved whole, so that the next run updates them.
using DamagedList = SkyvaneDevice;

TEST_F(DamagedList, IsLeftAsItIsByTheRunsWithoutAWindowAndTheWindowTellsOfTheCopy) {
    WriteSettings(0, 12, 1);  // a language chosen before: no language page
    WriteCities({u"DEBE0001", u"FRXX0002", u"GBXX0003"});
    const std::string cut = oldList.substr(0, oldList.size() - 12);
    std::ofstream(device.Installed("Cities.dat"), std::ios::binary | std::ios::trunc) << cut;
    for (const char* mode : {"cmd_silent_update", "cmd_auto_update"}) {
        EXPECT_EQ(device.Run(mode), 0) << mode;
        const std::string line = LastProgramLine();
        EXPECT_TRUE(HasField(line, "result", "skipped: city list damaged")) << line;
        EXPECT_TRUE(HasField(line, "copy", R"(\\Program Files\\Skyvane\\Cities.dat.damaged)")) << line;
        EXPECT_EQ(ReadInstalled("Cities.dat"), cut) << mode << " saved nothing over it";
    }
    EXPECT_EQ(ServerRequests(), 0u);

    DeviceProgram window = device.Start("");
    HWND box = nullptr;
    for (int i = 0; i < 1000 && box == nullptr; ++i) {
        box = FindWindowW(u"Dialog", nullptr);
        ce::AdvanceVirtualClock(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(box, nullptr) << "the box about the damaged list";
    const std::string shots = std::string(CE_TEST_BINARY_DIR) + "/damaged-list/";
    const std::string told = KeepStillScreenshot(shots + "told.png", "");
    ASSERT_TRUE(PostMessageW(box, WM_COMMAND, IDOK, 0));
    KeepStillScreenshot(shots + "after.png", told);
    CCityList saved;
    for (int i = 0; i < 1000 && !(saved.Load() && !saved.TakeFoundDamaged() && saved.GetCount() == 2); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(saved.GetCount(), 2) << "the cities that could be read, saved whole";
    ASSERT_TRUE(PostMessageW(FindWindowW(CMainWindow::kClassName, nullptr), WM_COMMAND, 3005, 0));
    EXPECT_EQ(window.Wait(std::chrono::seconds(20)), 0);
    EXPECT_EQ(ReadInstalled("Cities.dat.damaged"), cut) << "the copy holds the third city's remains";
    EXPECT_FALSE(Installed("Cities.dat.damaged-2")) << "the same damage met three times keeps one copy";

    EXPECT_EQ(device.Run("cmd_silent_update"), 0);
    EXPECT_TRUE(HasField(LastProgramLine(), "result", "0")) << LastProgramLine();
}

// A box of the program other than `before`, waited for while the device's time goes on; null when none came.
HWND WaitForBox(HWND before) {
    for (int i = 0; i < 2000; ++i) {
        HWND box = FindWindowW(u"Dialog", nullptr);
        if (box != nullptr && box != before) {
            return box;
        }
        ce::AdvanceVirtualClock(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

bool WaitUntilGone(HWND box) {
    for (int i = 0; i < 2000; ++i) {
        if (FindWindowW(u"Dialog", nullptr) != box) {
            return true;
        }
        ce::AdvanceVirtualClock(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A list cut inside its third city, with no room for a copy: the window says so, and neither its update
// nor a second start saves anything over the file.
TEST_F(DamagedList, WithoutRoomForACopyStaysByteForByteThroughTheMessageAnUpdateAndARestart) {
    WriteSettings(0, 12, 1);
    WriteCities({u"DEBE0001", u"FRXX0002", u"GBXX0003"});
    const std::string cut = oldList.substr(0, oldList.size() - 12);
    std::ofstream(device.Installed("Cities.dat"), std::ios::binary | std::ios::trunc) << cut;
    std::filesystem::create_directory(device.Installed("Cities.dat.damaged.tmp"));  // no copy can be written
    for (int start = 0; start < 2; ++start) {
        DeviceProgram window = device.Start("");
        HWND told = WaitForBox(nullptr);
        ASSERT_NE(told, nullptr) << "the box about the damaged list, start " << start;
        ASSERT_TRUE(PostMessageW(told, WM_COMMAND, IDOK, 0));
        ASSERT_TRUE(WaitUntilGone(told));
        HWND main = FindWindowW(CMainWindow::kClassName, nullptr);
        if (start == 0) {
            ASSERT_TRUE(PostMessageW(main, WM_COMMAND, CommandId::kUpdateForecast, 0));
            HWND outcome = WaitForBox(told);
            ASSERT_NE(outcome, nullptr) << "the update tells that it could not save";
            EXPECT_TRUE(WaitForServerRequests(2));
            ASSERT_TRUE(PostMessageW(outcome, WM_COMMAND, IDOK, 0));
            ASSERT_TRUE(WaitUntilGone(outcome));
        }
        ASSERT_TRUE(PostMessageW(main, WM_COMMAND, CommandId::kExit, 0));
        EXPECT_EQ(window.Wait(std::chrono::seconds(20)), 0);
        EXPECT_EQ(ReadInstalled("Cities.dat"), cut) << "start " << start;
    }
    EXPECT_FALSE(Installed("Cities.dat.damaged"));
}

// Not one city readable and no room for a copy: still a damaged list, not an empty one, and said so.
TEST_F(DamagedList, WithoutOneReadableCityOrRoomForACopyIsLoggedAsDamagedAndLeftAsItIs) {
    const std::string noise(64, '\xA5');
    std::ofstream(device.Installed("Cities.dat"), std::ios::binary | std::ios::trunc) << noise;
    std::filesystem::create_directory(device.Installed("Cities.dat.damaged.tmp"));  // no copy can be written
    for (const char* mode : {"cmd_silent_update", "cmd_auto_update"}) {
        EXPECT_EQ(device.Run(mode), 0) << mode;
        const std::string line = LastProgramLine();
        EXPECT_TRUE(HasField(line, "result", "skipped: city list damaged")) << line;
        EXPECT_TRUE(HasField(line, "copy", "none could be kept")) << line;
        EXPECT_EQ(ReadInstalled("Cities.dat"), noise) << mode;
    }
    EXPECT_FALSE(Installed("Cities.dat.damaged"));
}

}  // namespace
}  // namespace endtoend
