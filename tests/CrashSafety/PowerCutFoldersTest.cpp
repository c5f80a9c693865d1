// New folders and new files through a power cut at each change of the file layer in turn, each cut in a
// child process of its own: a folder that CreateDirectoryW made and a new file that FlushFileBuffers
// flushed are there after it; a folder made without a sync of its parent may be gone.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "Platform/TempDevice.h"
#include "ce/device.h"
#include "ce/kernel.h"

namespace crash_test {
namespace {

constexpr char kContent[] = "flushed";
// Each cut falls on its change with seeds of its own: which unsynced changes a cut keeps is the seed's.
constexpr uint32_t kSeedsPerStep = 4;
constexpr uint32_t kMostSteps = 50;

// How far the child got: a stage is set once its calls have returned.
enum Stage : int { kNothing, kFolderMade, kFileFlushed, kUnsyncedFolderMade };

void Require(bool done) {
    if (!done) {
        _exit(2);
    }
}

// The child's part: a folder, a new file in it written and flushed, a folder made with the host's mkdir
// whose parent is never synced, and one more change for the last cut to fall on.
void MakeFoldersAndFile(std::atomic<int>& stage, const std::string& unsyncedFolder) {
    Require(CreateDirectoryW(u"\\Made", nullptr));
    stage = kFolderMade;
    HANDLE file = CreateFileW(u"\\Made\\New.dat", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    Require(file != INVALID_HANDLE_VALUE &&
            WriteFile(file, kContent, sizeof kContent - 1, &written, nullptr) && FlushFileBuffers(file) &&
            CloseHandle(file));
    stage = kFileFlushed;
    Require(mkdir(unsyncedFolder.c_str(), 0755) == 0);
    stage = kUnsyncedFolderMade;
    HANDLE last =
        CreateFileW(u"\\Last.dat", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    Require(last != INVALID_HANDLE_VALUE && CloseHandle(last));
}

std::string HostFileText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// The stage a child reached before its power cut at the change, or none when it ran through all of its
// changes and ended.
std::optional<int> StageAtCut(const ce::test::TempDevice& device, std::atomic<int>& stage, uint32_t step,
                              uint32_t seed) {
    for (const char* made : {"Made", "Unsynced", "Last.dat"}) {
        std::filesystem::remove_all(device.Fs(made));
    }
    stage = kNothing;
    pid_t child = fork();
    if (child == 0) {
        ce::SchedulePowerCut(step, seed);
        MakeFoldersAndFile(stage, device.Fs("Unsynced"));
        _exit(0);
    }
    int status = 0;
    EXPECT_TRUE(child > 0 && waitpid(child, &status, 0) == child);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a call of the child failed";
        return std::nullopt;
    }
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    return stage.load();
}

TEST(PowerCutFolders, MadeFoldersAndFlushedNewFilesOutliveACutAtEachChangeUnsyncedFoldersNot) {
    ce::test::TempDevice device;
    void* shared =
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* stage = new (shared) std::atomic<int>(kNothing);
    uint32_t cuts = 0;
    uint32_t unsyncedMade = 0;
    uint32_t unsyncedGone = 0;
    bool ended = false;
    for (uint32_t step = 1; step <= kMostSteps && !ended; ++step) {
        for (uint32_t seed = 1; seed <= kSeedsPerStep && !ended; ++seed) {
            std::optional<int> reached = StageAtCut(device, *stage, step, step * kSeedsPerStep + seed);
            ended = !reached;
            cuts += reached ? 1 : 0;
            const std::string where =
                "cut at change " + std::to_string(step) + ", seed " + std::to_string(seed);
            if (reached >= kFolderMade) {
                EXPECT_TRUE(std::filesystem::is_directory(device.Fs("Made"))) << where;
            }
            if (reached >= kFileFlushed) {
                EXPECT_EQ(HostFileText(device.Fs("Made/New.dat")), kContent) << where;
            }
            if (reached >= kUnsyncedFolderMade) {
                ++unsyncedMade;
                unsyncedGone += std::filesystem::exists(device.Fs("Unsynced")) ? 0 : 1;
            }
        }
    }
    munmap(shared, sizeof(std::atomic<int>));
    EXPECT_TRUE(ended) << "the child never got through its changes";
    EXPECT_GE(cuts, 5 * kSeedsPerStep)
        << "the folder, its sync, the file, its write and its syncs are changes";
    std::cout << cuts << " power cuts; the folder never synced into its parent was gone after "
              << unsyncedGone << " of the " << unsyncedMade << " after it was made\n";
    EXPECT_GT(unsyncedGone, 0u) << "no cut took away the folder whose parent was never synced";
}

}  // namespace
}  // namespace crash_test
