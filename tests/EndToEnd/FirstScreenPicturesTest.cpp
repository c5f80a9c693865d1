// The install step's pre-render fills the render caches with every picture the first screen draws, at
// the sizes it draws them: on each kind of device, the user's first start (cities with forecasts, the
// main window) adds no record to either cache.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "Shell/CMainWindow.h"
#include "SkyvaneDevice.h"
#include "ce/user.h"

namespace endtoend {
namespace {

struct Screen {
    const char* kind;
    int width;
    int height;
    const char* name;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

// package, entry, width, height, colour key
using CacheRecord = std::tuple<std::string, uint32_t, uint32_t, uint32_t, uint32_t>;

uint32_t Le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

class FirstScreenPictures : public SkyvaneDevice, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        SkyvaneDevice::SetUp();
        const Screen& screen = GetParam();
        ASSERT_TRUE(ce::SetProfileString("device", "kind", screen.kind));
        ASSERT_TRUE(ce::SetProfileString("device", "screen_width", std::to_string(screen.width)));
        ASSERT_TRUE(ce::SetProfileString("device", "screen_height", std::to_string(screen.height)));
        ASSERT_TRUE(ce::SetProfileString("device", "orientation",
                                         screen.width > screen.height ? "landscape" : "portrait"));
        ce::ReloadProfile();
    }

    // The records of both render caches (an index the file's header leads to, as the library writes it).
    std::set<CacheRecord> CacheRecords() const {
        std::set<CacheRecord> records;
        for (const std::string package : {"icons", "misc"}) {
            const std::string bytes = ReadInstalled("Data/" + package + ".tmp");
            if (bytes.size() <= 8) continue;
            const size_t index = Le32(bytes, 0);
            const size_t count = index + 4 <= bytes.size() ? Le32(bytes, index) : 0;
            EXPECT_LE(index + 4 + count * 24, bytes.size()) << package << ".tmp";
            for (size_t row = 0, at = index + 4; row < count && at + 24 <= bytes.size(); ++row, at += 24) {
                records.emplace(package, Le32(bytes, at), Le32(bytes, at + 4), Le32(bytes, at + 8),
                                Le32(bytes, at + 12));
            }
        }
        return records;
    }

    // The program's exit code once it ended, the device's time going on meanwhile; -1 when it did not.
    static int WaitForExit(DeviceProgram& program) {
        for (int i = 0; i < 2000 && program.StillRunningAfter(std::chrono::milliseconds(10)); ++i) {
            ce::AdvanceVirtualClock(20);
        }
        return program.Wait(std::chrono::milliseconds(0));
    }
};

std::string Describe(const std::set<CacheRecord>& records) {
    std::ostringstream text;
    for (const auto& [package, entry, width, height, key] : records) {
        text << "\n  " << package << " " << entry << " at " << width << " x " << height;
        if (key != 0xFFFFFFFF) text << " coloured " << std::hex << key << std::dec;
    }
    return text.str();
}

TEST_P(FirstScreenPictures, TheFirstStartAddsNothingToTheCachesThePreRenderFilled) {
    ASSERT_EQ(RunWithShellWaits("cmd_after_install"), 0);
    const std::set<CacheRecord> preRendered = CacheRecords();
    ASSERT_FALSE(preRendered.empty()) << "the pre-render wrote no cache";

    WriteCities({u"DEBE0001", u"FRXX0002", u"USNY0996"});
    WriteSettings(0, 12, 1);  // a language chosen before: no language page
    ASSERT_EQ(device.Run("cmd_silent_update"), 0);
    DeviceProgram program = device.Start("");
    HWND window = nullptr;
    for (int i = 0; i < 1000 && window == nullptr; ++i) {
        window = FindWindowW(CMainWindow::kClassName, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(window, nullptr);
    KeepStillScreenshot(std::string(CE_TEST_BINARY_DIR) + "/first-screen/" + GetParam().name + ".png", "");
    ASSERT_TRUE(PostMessageW(window, WM_COMMAND, 3005, 0));
    ASSERT_EQ(WaitForExit(program), 0);

    std::set<CacheRecord> added = CacheRecords();
    std::printf("%s: %zu cache records after the pre-render, %zu after the first start\n", GetParam().name,
                preRendered.size(), added.size());
    for (const CacheRecord& record : preRendered) added.erase(record);
    EXPECT_TRUE(added.empty()) << GetParam().name << ": " << preRendered.size()
                               << " pictures pre-rendered; the first start added:" << Describe(added);
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstScreenPictures,
                         ::testing::Values(Screen{"pocketpc", 240, 320, "pocketpc"},
                                           Screen{"pocketpc", 320, 240, "pocketpc_turned"},
                                           Screen{"pocketpc", 240, 240, "pocketpc_240x240"},
                                           Screen{"pocketpc", 240, 400, "pocketpc_240x400"},
                                           Screen{"pocketpc", 400, 240, "pocketpc_400x240"},
                                           Screen{"pocketpc", 320, 320, "pocketpc_320x320"},
                                           Screen{"pocketpc", 480, 640, "pocketpc_480x640"},
                                           Screen{"pocketpc", 640, 480, "pocketpc_640x480"},
                                           Screen{"pocketpc", 480, 800, "pocketpc_480x800"},
                                           Screen{"pocketpc", 800, 480, "pocketpc_800x480"},
                                           Screen{"smartphone", 176, 220, "smartphone"},
                                           Screen{"smartphone", 240, 320, "smartphone_240x320"},
                                           Screen{"smartphone", 320, 240, "smartphone_320x240"},
                                           Screen{"smartphone", 480, 640, "smartphone_480x640"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace endtoend
