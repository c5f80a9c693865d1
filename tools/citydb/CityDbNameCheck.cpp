// citydb-names CityDB.dat: reads a written city database through the program's own reader and counts the
// names it holds (countries, states, cities) that show a "?" or a character that does not print, and the
// countries whose name another country has in other letter case (the city list offers such a pair as
// one country and reads the cities of only one of them); lists them, prints the counts, and exits with 1
// when one is not 0.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Weather/CCityDB.h"
#include "ce/device.h"

namespace {

bool ShowsBadly(std::u16string_view name) {
    return std::any_of(name.begin(), name.end(), [](char16_t c) {
        bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        return c == u'?' || control || c == 0xFFFD;
    });
}

// The reader opens the files of a device: a throw-away one whose file system holds the database.
class DeviceHolding {
public:
    explicit DeviceHolding(const std::filesystem::path& file) {
        std::string pattern = (std::filesystem::temp_directory_path() / "citydb-names-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        root_ = pattern;
        std::error_code error;
        std::filesystem::create_directories(root_ / "fs", error);
        std::filesystem::create_symlink(std::filesystem::absolute(file), root_ / "fs" / "CityDB.dat", error);
        ce::SetDeviceRoot(root_.string());
    }
    ~DeviceHolding() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    DeviceHolding(const DeviceHolding&) = delete;
    DeviceHolding& operator=(const DeviceHolding&) = delete;

private:
    std::filesystem::path root_;
};

struct Count {
    size_t names = 0;
    size_t bad = 0;

    void Check(std::u16string_view name, std::u16string_view where) {
        ++names;
        if (ShowsBadly(name)) {
            ++bad;
            std::printf("%s%s\n", ce::ToUtf8(name).c_str(), ce::ToUtf8(where).c_str());
        }
    }
};

// The countries whose name, letter case aside, is that of another one.
size_t CountCaseOnlyPairs(const std::set<std::u16string>& countries) {
    std::map<std::u16string, std::vector<std::u16string>> byFoldedName;
    for (const std::u16string& country : countries) {
        std::u16string folded = country;
        CharLowerW(folded.data());
        byFoldedName[folded].push_back(country);
    }
    size_t pairs = 0;
    for (const auto& [folded, spellings] : byFoldedName) {
        for (size_t i = 1; i < spellings.size(); ++i) {
            ++pairs;
            std::printf("%s (country) beside %s\n", ce::ToUtf8(spellings[i]).c_str(),
                        ce::ToUtf8(spellings[0]).c_str());
        }
    }
    return pairs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: citydb-names CityDB.dat\n");
        return 2;
    }
    DeviceHolding device(argv[1]);
    CCityDB database;
    if (!std::filesystem::is_regular_file(argv[1]) || !database.Open(u"\\CityDB.dat")) {
        std::fprintf(stderr, "citydb-names: %s is no readable city database\n", argv[1]);
        return 2;
    }
    Count count;
    std::set<std::u16string> countries;
    std::vector<CityDBRecord> cities;
    for (int i = 0; i < database.GetEntryCount(); ++i) {
        std::u16string country = database.GetEntryName(i);
        if (countries.insert(country).second) {
            count.Check(country, u" (country)");
        }
        std::u16string where = u", " + country;
        if (LPCWSTR state = database.GetEntrySubName(i)) {
            count.Check(state, u" (state of " + country + u")");
            where = u", " + std::u16string(state) + where;
        }
        if (!database.ReadEntryCities(i, &cities)) {
            std::fprintf(stderr, "citydb-names: the cities of %s are damaged\n", ce::ToUtf8(country).c_str());
            return 2;
        }
        for (const CityDBRecord& city : cities) {
            count.Check(city.name, where);
        }
    }
    std::printf("%zu of %zu names show a '?' or a character that does not print\n", count.bad, count.names);
    size_t pairs = CountCaseOnlyPairs(countries);
    std::printf("%zu of %zu countries have the name of another but for letter case\n", pairs,
                countries.size());
    return count.bad == 0 && pairs == 0 ? 0 : 1;
}
