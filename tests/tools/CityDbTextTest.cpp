// The names the city database writer takes from the world cities list: code page 1252 as the device
// reads it, with a readable Latin spelling of what the page lacks instead of a "?".
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CitySource.h"
#include "CountryCodes.h"
#include "SkinTestFolder.h"

namespace {

const std::string kSource = CE_SOURCE_DIR;

TEST(CityDbText, LettersThePageLacksAreSpeltInLatinAndTheRestKept) {
    EXPECT_EQ(ToCodePage1252("Tōkyō"), "Tokyo");
    EXPECT_EQ(ToCodePage1252("Łódzkie"), "L\xF3" "dzkie");  // the page has "ó"
    EXPECT_EQ(ToCodePage1252("Świętokrzyskie"), "Swietokrzyskie");
    EXPECT_EQ(ToCodePage1252("Dolnośląskie"), "Dolnoslaskie");
    EXPECT_EQ(ToCodePage1252("To\u0304kyo\u0304"), "Tokyo");           // decomposed
    EXPECT_EQ(ToCodePage1252("Zu\u0308rich"), "Z\xFC" "rich");        // composes to a letter of the page
    EXPECT_EQ(ToCodePage1252("Balakən"), "Balakan");
    EXPECT_EQ(ToCodePage1252("Côte d’Ivoire"), "C\xF4te d\x92Ivoire");
    // No spelling rather than a wrong one.
    EXPECT_EQ(ToCodePage1252("bad \xC3("), "");
    EXPECT_EQ(ToCodePage1252("tab\there"), "");
    EXPECT_EQ(ToCodePage1252Exactly("Tōkyō"), "");
    EXPECT_EQ(ToCodePage1252Exactly("Zürich"), "Z\xFC" "rich");
}

// A city keeps the list's own spelling where the page has it, else takes the list's plain spelling;
// regions and countries, which have no plain spelling, are spelt in Latin.
TEST(CityDbText, CitiesTakeThePlainSpellingAndRegionsAreSpelt) {
    SkinTestFolder scratch;
    const std::string json = scratch.Write("cities.json", R"([
        {"city": "Ōsaka", "city_ascii": "Osaka", "admin_name": "Ōsaka", "country": "Japan", "iso2": "JP",
         "lat": "34.6939", "lng": "135.5022", "id": "1392419823"},
        {"city": "Łódź", "city_ascii": "Lodz", "admin_name": "Łódzkie", "country": "Poland", "iso2": "PL",
         "lat": "51.7769", "lng": "19.4547", "id": "1616832750"},
        {"city": "Zürich", "city_ascii": "Zurich", "admin_name": "Zürich", "country": "Switzerland", "iso2": "CH",
         "lat": "47.3786", "lng": "8.5400", "id": "1756539143"},
        {"city": "Gəncə", "city_ascii": "", "admin_name": "Gəncə", "country": "Azerbaijan", "iso2": "AZ",
         "lat": "40.6828", "lng": "46.3606", "id": "1031946365"}
    ])").string();
    CountryCodes countries;
    CitySource source;
    std::string error;
    ASSERT_TRUE(countries.LoadPackage(kSource + "/.cache/npm/country-code-lookup-0.1.5/package/index.js", error));
    ASSERT_TRUE(source.Load(json, countries, error)) << error;
    ASSERT_EQ(source.Cities().size(), 4u);
    std::map<long long, const SourceCity*> bySourceId;
    for (const SourceCity& city : source.Cities()) {
        bySourceId[city.sourceId] = &city;
    }
    EXPECT_EQ(bySourceId[1392419823]->name, "Osaka");
    EXPECT_EQ(bySourceId[1392419823]->state, "Osaka");
    EXPECT_EQ(bySourceId[1616832750]->name, "Lodz");
    EXPECT_EQ(bySourceId[1616832750]->state, "L\xF3" "dzkie");
    EXPECT_EQ(bySourceId[1756539143]->name, "Z\xFC" "rich");
    EXPECT_EQ(bySourceId[1031946365]->name, "Ganca");
    EXPECT_EQ(bySourceId[1031946365]->state, "Ganca");
}

}  // namespace
