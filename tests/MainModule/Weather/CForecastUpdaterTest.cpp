// The forecast updater against the real weather server on loopback, in a throw-away installed device on
// the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "InstalledDevice.h"
#include "PackageSigner.h"
#include "SignedPackage.h"
#include "Weather/CCityList.h"
#include "Weather/CForecastUpdater.h"
#include "WeatherServerProcess.h"
#include "ce/com.h"
#include "ce/connmgr.h"
#include "ce/device.h"
#include "support/SavedCityTimes.h"

namespace {

using ce::test::LocalNow;
using ce::test::SavedUpdateTime;

constexpr uint64_t kNoonUtc = 1796817600000;  // 2026-12-09 12:00 UTC
const std::vector<std::u16string> kTwoCities = {u"DEBE0001", u"FRXX0002"};

struct Call {
    INT_PTR status;
    INT_PTR result;
    INT_PTR last;
};

class ListenerRecord {
public:
    static int Record(INT_PTR status, INT_PTR result, INT_PTR, INT_PTR, INT_PTR last, INT_PTR context) {
        auto* self = reinterpret_cast<ListenerRecord*>(context);
        std::lock_guard guard(self->lock_);
        self->calls_.push_back({status, result, last});
        self->changed_.notify_all();
        return 0;
    }
    CDelegate Delegate() { return CDelegate(&Record, reinterpret_cast<INT_PTR>(this)); }
    std::vector<Call> Calls() {
        std::lock_guard guard(lock_);
        return calls_;
    }
    // Waits (at most 20 s) until this many runs have ended.
    bool WaitForEnds(size_t ends) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(20), [&] {
            size_t seen = 0;
            for (const Call& call : calls_) {
                seen += call.status != CForecastUpdater::kStatusStarted ? 1 : 0;
            }
            return seen >= ends;
        });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

CCity MakeCity(const char16_t* id, const char16_t* name) {
    CCity city;
    city.SetLocationId(id);
    city.SetName(name);
    FILETIME old = {0x12345678, 0x01D00000};
    city.SetUpdateFileTime(&old);
    return city;
}

class ForecastUpdater : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(server.Port(), 0);
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ce::SetProfileString("hosts", "forecast.skyvane.example", "127.0.0.1:" + std::to_string(server.Port()));
        ce::ReloadProfile();
        ce::EnableVirtualClock(kNoonUtc);
        cities.AddCity(MakeCity(u"DEBE0001", u"Berlin"));
        cities.AddCity(MakeCity(u"FRXX0002", u"Paris"));
        ASSERT_TRUE(cities.Save());
        oldList = device.ReadHostFile(device.InstallFolder("Cities.dat"));
        ASSERT_TRUE(updater.Initialize());
        CDelegate delegate = listener.Delegate();
        updater.AddListener(&delegate);
    }
    void TearDown() override {
        updater.Shutdown();
        ce::DisableVirtualClock();
        CoUninitialize();
    }

    // One run that the test waits for; the result code the listeners heard.
    INT_PTR RunAndWait(const std::vector<std::u16string>& ids, DWORD attempts = 1) {
        size_t before = listener.Calls().size();
        EXPECT_TRUE(updater.Start(ids, true, attempts, 0));
        std::vector<Call> calls = listener.Calls();
        return calls.size() > before ? calls.back().result : 99;
    }
    void SetFault(const std::string& spec) { ASSERT_EQ(server.Control("/control/fault?spec=" + spec), "ok\n"); }
    bool CacheExists(const std::string& id) { return std::filesystem::exists(device.InstallFolder("Cache/" + id + ".xml")); }
    bool WaitForServerRequests(size_t count) {
        for (int i = 0; i < 500; ++i) {
            std::string requests = server.Control("/control/requests");
            if (static_cast<size_t>(std::count(requests.begin(), requests.end(), '\n')) >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    ce::test::InstalledDevice device;
    WeatherServerProcess server{{"--date", "2026120912"}};
    CCityList cities;
    CForecastUpdater updater{&cities, IID_DestNetInternet};
    ListenerRecord listener;
    std::string oldList;
};

TEST_F(ForecastUpdater, UpdatesEveryCityAndSavesTheListWithTheNewTimes) {
    EXPECT_EQ(RunAndWait(kTwoCities), CForecastUpdater::kResultSuccess);
    std::vector<Call> calls = listener.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].status, CForecastUpdater::kStatusStarted);
    EXPECT_EQ(calls[1].status, CForecastUpdater::kStatusDone);
    EXPECT_EQ(calls[1].last, 1);
    EXPECT_TRUE(CacheExists("DEBE0001"));
    EXPECT_TRUE(CacheExists("FRXX0002"));

    FILETIME expected = LocalNow();
    for (int index = 0; index < 2; ++index) {
        FILETIME saved = SavedUpdateTime(index);
        EXPECT_EQ(CompareFileTime(&saved, &expected), 0) << index;
        CCity city;
        ASSERT_TRUE(cities.GetCity(index, &city));
        EXPECT_FALSE(city.GetDayForecasts().empty());
    }
    std::string requests = server.Control("/control/requests");
    EXPECT_NE(requests.find("posid=DEBE0001&imei="), std::string::npos);
    size_t imei = requests.find("imei=") + 5;
    EXPECT_EQ(requests.find('&', imei) - imei, 15u) << "a 15-digit device identifier";
}

TEST_F(ForecastUpdater, ASecondBadReplyKeepsTheFirstCityButNotTheList) {
    SetFault("damage-body@1*1");
    EXPECT_EQ(RunAndWait(kTwoCities), CForecastUpdater::kResultUnknown);
    EXPECT_EQ(listener.Calls().back().status, CForecastUpdater::kStatusFailed);
    EXPECT_TRUE(CacheExists("DEBE0001"));
    EXPECT_FALSE(CacheExists("FRXX0002"));
    EXPECT_EQ(device.ReadHostFile(device.InstallFolder("Cities.dat")), oldList) << "Cities.dat keeps its old times";
    CCity first;
    ASSERT_TRUE(cities.GetCity(0, &first));
    EXPECT_FALSE(first.GetDayForecasts().empty()) << "the first city shows its new forecast";
}

TEST_F(ForecastUpdater, ServerCodesAndDamagedPackagesEndTheRun) {
    const std::pair<const char*, int> cases[] = {
        {"code:2007", CForecastUpdater::kResultNoWeatherData}, {"code:2000", CForecastUpdater::kResultInvalidParameters},
        {"code:1999", CForecastUpdater::kResultUnknown},       {"damage-header", CForecastUpdater::kResultUnknown},
        {"damage-content", CForecastUpdater::kResultUnknown},  {"stale-signature", CForecastUpdater::kResultUnknown},
    };
    for (const auto& [fault, result] : cases) {
        SetFault(fault);
        EXPECT_EQ(RunAndWait({u"DEBE0001"}), result) << fault;
        EXPECT_FALSE(CacheExists("DEBE0001")) << fault;
    }
}

TEST_F(ForecastUpdater, ACityWithoutDataIsSkippedAndTheOthersAreUpdatedAndSaved) {
    SetFault("code:2007@0*1");
    EXPECT_EQ(RunAndWait(kTwoCities), CForecastUpdater::kResultNoWeatherData);
    EXPECT_EQ(listener.Calls().back().status, CForecastUpdater::kStatusFailed);
    EXPECT_EQ(updater.GetCitiesWithoutData(), std::vector<std::u16string>{u"Berlin"});
    EXPECT_FALSE(CacheExists("DEBE0001"));
    EXPECT_TRUE(CacheExists("FRXX0002"));
    FILETIME old;
    MakeCity(u"DEBE0001", u"Berlin").GetUpdateFileTime(&old);
    FILETIME now = LocalNow();
    FILETIME berlin = SavedUpdateTime(0);
    FILETIME paris = SavedUpdateTime(1);
    EXPECT_EQ(CompareFileTime(&berlin, &old), 0) << "Berlin keeps its old time";
    EXPECT_EQ(CompareFileTime(&paris, &now), 0) << "the list is saved with Paris's new time";

    EXPECT_EQ(RunAndWait(kTwoCities), CForecastUpdater::kResultSuccess);
    EXPECT_TRUE(updater.GetCitiesWithoutData().empty()) << "a new run starts over";
}

TEST_F(ForecastUpdater, AnOffDateStillStoresTheForecastWithResultTwo) {
    SetFault("off-date");
    EXPECT_EQ(RunAndWait({u"DEBE0001"}), CForecastUpdater::kResultIncorrectDate);
    EXPECT_EQ(listener.Calls().back().status, CForecastUpdater::kStatusDone);
    EXPECT_TRUE(CacheExists("DEBE0001"));
}

TEST_F(ForecastUpdater, AReplyForAnotherIdReplacesTheCityUnderTheRepliesId) {
    SetFault("wrong-id");
    EXPECT_EQ(RunAndWait({u"DEBE0001"}), CForecastUpdater::kResultSuccess);
    EXPECT_EQ(cities.FindIndexById(u"ZZXX9999"), 0);
    EXPECT_EQ(cities.FindIndexById(u"DEBE0001"), -1);
    EXPECT_TRUE(CacheExists("ZZXX9999"));
    EXPECT_FALSE(CacheExists("DEBE0001"));
}

TEST_F(ForecastUpdater, IdsNoLongerInTheListAreSkippedAndNoAttemptMeansNoConnection) {
    EXPECT_EQ(RunAndWait({u"GONE0001", u"DEBE0001"}), CForecastUpdater::kResultSuccess);
    EXPECT_TRUE(CacheExists("DEBE0001"));
    EXPECT_EQ(RunAndWait(kTwoCities, 0), CForecastUpdater::kResultNoConnection);
    EXPECT_EQ(RunAndWait({}), CForecastUpdater::kResultSuccess);
}

TEST_F(ForecastUpdater, OneRunAtATimeAndShutdownCancelsIt) {
    SetFault("stall");
    ASSERT_TRUE(updater.Start(kTwoCities, false, 1, 0));
    ASSERT_TRUE(WaitForServerRequests(1));
    EXPECT_FALSE(updater.Start(kTwoCities, false, 1, 0));
    ListenerRecord late;
    CDelegate lateDelegate = late.Delegate();
    updater.AddListener(&lateDelegate);
    ASSERT_EQ(late.Calls().size(), 1u) << "a listener added during a run hears that it runs";
    EXPECT_EQ(late.Calls()[0].status, CForecastUpdater::kStatusStarted);
    updater.Shutdown();
    EXPECT_FALSE(updater.IsRunning());
    EXPECT_EQ(listener.Calls().back().status, CForecastUpdater::kStatusFailed);
    EXPECT_EQ(device.ReadHostFile(device.InstallFolder("Cities.dat")), oldList);
}

// A waited run goes on its caller's thread; a shutdown from elsewhere still cancels it and returns only
// once it has ended.
TEST_F(ForecastUpdater, AShutdownWaitsForARunOnItsCallersThread) {
    SetFault("stall");
    std::thread caller([this] { EXPECT_TRUE(updater.Start(kTwoCities, true, 1, 0)); });
    ASSERT_TRUE(WaitForServerRequests(1));
    EXPECT_FALSE(updater.Start(kTwoCities, true, 1, 0)) << "one run at a time";
    updater.Shutdown();
    EXPECT_FALSE(updater.IsRunning());
    ASSERT_FALSE(listener.Calls().empty());
    EXPECT_EQ(listener.Calls().back().status, CForecastUpdater::kStatusFailed);
    caller.join();
    EXPECT_EQ(device.ReadHostFile(device.InstallFolder("Cities.dat")), oldList);
}

TEST_F(ForecastUpdater, ARunOfAnotherProcessKeepsThisOneFromRunning) {
    // Another holder of the update lock, as the scheduled run of a second process would be.
    HANDLE otherRun = CreateMutexW(nullptr, TRUE, CForecastUpdater::kUpdateMutexName);
    ASSERT_NE(otherRun, nullptr);
    EXPECT_TRUE(updater.Start(kTwoCities, true, 1, 0));
    EXPECT_TRUE(listener.Calls().empty()) << "a run that finds the lock taken tells no one";
    EXPECT_EQ(server.Control("/control/requests"), "");
    ReleaseMutex(otherRun);
    CloseHandle(otherRun);
    EXPECT_EQ(RunAndWait({u"DEBE0001"}), CForecastUpdater::kResultSuccess);
}

// The end is told once the updater is idle and the update lock is free, so a listener can go on.
TEST_F(ForecastUpdater, AListenerMayStartTheNextRun) {
    struct Chain {
        CForecastUpdater* updater;
        int started = 0;
    } chain{&updater};
    CDelegate again(
        [](INT_PTR status, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR context) {
            auto* c = reinterpret_cast<Chain*>(context);
            if (status == CForecastUpdater::kStatusDone && c->started++ == 0) {
                EXPECT_TRUE(c->updater->Start({u"DEBE0001"}, false, 1, 0));
            }
            return 0;
        },
        reinterpret_cast<INT_PTR>(&chain));
    updater.AddListener(&again);
    ASSERT_TRUE(updater.Start({u"DEBE0001"}, false, 1, 0));
    ASSERT_TRUE(listener.WaitForEnds(2));
    EXPECT_EQ(listener.Calls().back().result, CForecastUpdater::kResultSuccess);
    EXPECT_TRUE(WaitForServerRequests(2));
    updater.RemoveListener(&again);
}

// A screen that closes as the run ends leaves during its call: the window after it still hears the end,
// with the last flag that makes it show the result.
TEST_F(ForecastUpdater, AListenerLeavingDuringTheEndStillLetsTheLastOneHearIt) {
    CDelegate first = listener.Delegate();
    updater.RemoveListener(&first);
    struct Leaving {
        CForecastUpdater* updater;
        CDelegate self;
        std::vector<INT_PTR> lastFlags;
    } leaving{&updater, {}, {}};
    leaving.self = CDelegate(
        [](INT_PTR status, INT_PTR, INT_PTR, INT_PTR, INT_PTR last, INT_PTR context) {
            auto* screen = reinterpret_cast<Leaving*>(context);
            screen->lastFlags.push_back(last);
            if (status != CForecastUpdater::kStatusStarted) {
                screen->updater->RemoveListener(&screen->self);
            }
            return 0;
        },
        reinterpret_cast<INT_PTR>(&leaving));
    updater.AddListener(&leaving.self);
    ListenerRecord window;
    CDelegate windowDelegate = window.Delegate();
    updater.AddListener(&windowDelegate);

    ASSERT_TRUE(updater.Start({u"DEBE0001"}, false, 1, 0));
    ASSERT_TRUE(window.WaitForEnds(1)) << "the window after the leaving screen is called";
    const std::vector<Call> calls = window.Calls();
    EXPECT_EQ(calls.back().status, CForecastUpdater::kStatusDone);
    EXPECT_EQ(calls.back().last, 1);
    EXPECT_EQ(leaving.lastFlags, (std::vector<INT_PTR>{0, 0}));
    updater.RemoveListener(&windowDelegate);
}

// A signed package as the forecast server makes it, and the same with one field changed and its header sealed
// again, so that only the check of that field can refuse it.
class ForecastPackage : public ::testing::Test {
protected:
    static constexpr char kContent[] = "<FORECAST LOCATIONID=\"DEBE0001\"/>";

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(signer.LoadPrivateKey(std::string(CE_SOURCE_DIR) + "/tools/weather-server/signing-key.pem", error))
            << error;
        const std::vector<unsigned char> modulus = signer.PublicModulus();
        const std::vector<unsigned char> exponent = signer.PublicExponent();
        ASSERT_EQ(modulus.size(), sizeof key.modulus);
        key.bits = 1024;
        std::memcpy(key.modulus, modulus.data(), modulus.size());
        std::memcpy(key.exponent + sizeof key.exponent - exponent.size(), exponent.data(), exponent.size());
    }

    std::string Inner(const std::string& content) const { return SignedPackage::Inner(content, signer.Sign(content)); }

    static uint32_t Word(const std::string& level, size_t offset) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(level[offset + i]);
        return value;
    }
    static std::string WithWord(std::string level, size_t offset, uint32_t value, bool sealHeader = true) {
        for (int i = 0; i < 4; ++i) level[offset + i] = static_cast<char>(value >> (8 * i));
        return sealHeader ? WithWord(level, 0, SignedPackage::Crc32(level, 4, 16), false) : level;
    }
    static std::string WithBodyCrc(const std::string& level) {
        return WithWord(level, 16, SignedPackage::Crc32(level, SignedPackage::kHeaderSize,
                                                        level.size() - SignedPackage::kHeaderSize));
    }

    // In a buffer of its own size, so that a read past the package's end is caught.
    bool Unpack(const std::string& package, std::string* content = nullptr) const {
        std::vector<BYTE> bytes(package.begin(), package.end());
        std::string unpacked;
        bool ok = CForecastUpdater::UnpackPackage(bytes.data(), static_cast<DWORD>(bytes.size()), key, &unpacked);
        if (content != nullptr) *content = unpacked;
        return ok;
    }

    PackageSigner signer;
    PublicKeyRecord key{};
};

// The largest single allocation while the action runs; nothing where the allocator cannot tell (without the
// address sanitizer, whose hooks are the only way to see it).
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                          void (*)(const volatile void*));
std::atomic<bool> g_watchingAllocations{false};
std::atomic<size_t> g_largestAllocation{0};

template <class Action>
std::optional<size_t> LargestAllocationDuring(Action action) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, size_t size) {
            size_t seen = g_largestAllocation.load();
            while (g_watchingAllocations && size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
            }
        },
        [](const volatile void*) {});
    g_largestAllocation = 0;
    g_watchingAllocations = true;
    action();
    g_watchingAllocations = false;
    return hooked ? std::optional<size_t>(g_largestAllocation) : std::nullopt;
}
#else
template <class Action>
std::optional<size_t> LargestAllocationDuring(Action action) {
    action();
    return std::nullopt;
}
#endif

TEST_F(ForecastPackage, AZlibLengthBeyondTheBodyIsRefusedByTheLengthCheck) {
    const std::string outer = SignedPackage::Outer(Inner(kContent));
    std::string content;
    ASSERT_TRUE(Unpack(outer, &content));
    EXPECT_EQ(content, kContent);
    // zlib stops at the end of its stream, so nothing but the length check sees a stated length past the body.
    const auto body = static_cast<uint32_t>(outer.size() - SignedPackage::kHeaderSize);
    EXPECT_FALSE(Unpack(WithWord(outer, 8, body + 1)));
    EXPECT_FALSE(Unpack(WithWord(outer, 8, 0xFFFFFFFF)));
}

TEST_F(ForecastPackage, AnInflatedLengthPastTheBoundIsRefusedBeforeItIsAllocated) {
    // A valid package that inflates to a little more than the bound: every other check would pass it.
    EXPECT_FALSE(Unpack(SignedPackage::Outer(Inner(std::string(CForecastUpdater::kMaxInflatedLength, 'x')))));
    // A small package that states 4 GB: refused before a buffer of that size is asked for.
    const std::string stating4GB = WithWord(SignedPackage::Outer(Inner(kContent)), 12, 0xFFFFFFFF);
    std::optional<size_t> largest = LargestAllocationDuring([&] { EXPECT_FALSE(Unpack(stating4GB)); });
    if (largest) {
        EXPECT_LT(*largest, CForecastUpdater::kMaxInflatedLength);
    }
}

// Each package below is damaged where only one check can see it: removing any check lets one through (or
// reads past a buffer, which the address sanitizer stops).
TEST_F(ForecastPackage, EachChecksumAndLengthRefusesWhatOnlyItCatches) {
    const std::string inner = Inner(kContent);
    const std::string outer = SignedPackage::Outer(inner);
    ASSERT_TRUE(Unpack(outer));
    std::string checksumDamaged = outer;
    checksumDamaged.back() ^= 0x01;  // the stream's own checksum, read after all of its data
    const std::pair<const char*, std::string> cases[] = {
        {"outer header CRC", WithWord(outer, 0, Word(outer, 0) ^ 1, false)},
        {"outer body CRC", WithWord(outer, 16, Word(outer, 16) ^ 1)},
        {"inner header CRC", SignedPackage::Outer(WithWord(inner, 0, Word(inner, 0) ^ 1, false))},
        {"inner body CRC", SignedPackage::Outer(WithWord(inner, 16, Word(inner, 16) ^ 1))},
        {"fewer bytes than a header", outer.substr(0, 12)},
        {"total length below the header's", WithWord(outer, 4, 19)},
        {"total length beyond the bytes at hand", WithWord(outer, 4, static_cast<uint32_t>(outer.size() + 1))},
        {"stream shorter than its stated inflated length",
         WithWord(outer, 12, static_cast<uint32_t>(inner.size() + 16))},
        {"stream that zlib refuses", WithBodyCrc(checksumDamaged)},
        {"signature of other content", SignedPackage::Outer(SignedPackage::Inner(kContent, signer.Sign("<FORECAST/>")))},
        {"content and signature longer than the inner level",
         SignedPackage::Outer(WithWord(inner, 8, Word(inner, 8) + Word(inner, 12)))},
    };
    for (const auto& [damage, package] : cases) {
        EXPECT_FALSE(Unpack(package)) << damage;
    }
    std::string content;
    EXPECT_FALSE(CForecastUpdater::UnpackPackage(nullptr, 100, key, &content));
}

TEST(ForecastReply, AServerPageGivesTheNumberAfterItsTitleUpToItsFirstZeroByte) {
    int code = 0;
    const char page[] = "<html><title>2007</title>";
    EXPECT_TRUE(CForecastUpdater::FindServerCode(reinterpret_cast<const BYTE*>(page), sizeof page - 1, &code));
    EXPECT_EQ(code, 2007);
    const char cut[] = "<html><title>20";
    EXPECT_TRUE(CForecastUpdater::FindServerCode(reinterpret_cast<const BYTE*>(cut), sizeof cut - 1, &code));
    EXPECT_EQ(CForecastUpdater::ResultFromServerCode(code), CForecastUpdater::kResultUnknown);
    const char hidden[] = "abc\0<title>2007";
    EXPECT_FALSE(CForecastUpdater::FindServerCode(reinterpret_cast<const BYTE*>(hidden), sizeof hidden - 1, &code))
        << "the text ends at its first 0 byte";
}

}  // namespace
