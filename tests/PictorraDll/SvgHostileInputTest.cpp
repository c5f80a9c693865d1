// Damaged and hostile pictures fail cleanly: no crash, no hang, no unbounded memory.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "AllocationFaults.h"
#include "RasterHelpers.h"

namespace {
using pictorra_test::Doc;
using pictorra_test::RenderStatus;

const std::string kSample = Doc(
    "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
    "</linearGradient><g id='drop'><path d='M10 0 C15 10 20 15 10 20 S0 10 10 0Z' fill='url(#g)'/></g></defs>"
    "<g opacity='0.8' transform='translate(5 5) rotate(10)'><use xlink:href='#drop' x='20'/>"
    "<circle cx='50' cy='50' r='20' stroke='black' stroke-dasharray='2 1'/><text x='5' y='90'>Rain</text></g>",
    "viewBox='0 0 100 100'");

TEST(SvgHostileInput, EveryTruncationOfAPictureFails)
{
    ASSERT_EQ(RenderStatus(kSample, 16), SvgStatus::Success);
    for (size_t n = 0; n < kSample.size(); ++n)
        ASSERT_NE(RenderStatus(kSample.substr(0, n), 16), SvgStatus::Success) << n;
}

TEST(SvgHostileInput, RandomlyDamagedPicturesNeverCrash)
{
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = kSample;
        for (int i = 0; i < 4; ++i) damaged[random() % damaged.size()] = char(random() % 128);
        RenderStatus(damaged, 16);
    }
}

TEST(SvgHostileInput, PathDataAfterACloseEnds)
{
    std::string d = "M0 0 L10 10 Z";
    for (int i = 0; i < 20000; ++i) d += " 10 10";
    EXPECT_EQ(RenderStatus(Doc("<path d='" + d + "'/>")), SvgStatus::Success);  // the path error stays inside its element
}

TEST(SvgHostileInput, UseFanOutIsBounded)
{
    // Each level draws the one before twice: 2^40 elements if nothing stopped it.
    std::string content = "<defs><rect id='l0' width='1' height='1'/>";
    for (int i = 1; i <= 40; ++i) {
        std::string prev = "#l" + std::to_string(i - 1);
        content += "<g id='l" + std::to_string(i) + "'><use xlink:href='" + prev + "'/><use xlink:href='" + prev +
                   "'/></g>";
    }
    content += "</defs><use xlink:href='#l40'/>";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RenderStatus(Doc(content)), SvgStatus::InvalidValue);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(SvgHostileInput, LongUseChainsAndDeepNestingDoNotExhaustTheStack)
{
    std::string chain = "<rect id='u0' width='1' height='1'/>";
    for (int i = 1; i < 5000; ++i)
        chain += "<g id='u" + std::to_string(i) + "'><use xlink:href='#u" + std::to_string(i - 1) + "'/></g>";
    EXPECT_EQ(RenderStatus(Doc("<defs>" + chain + "</defs><use xlink:href='#u4999'/>")), SvgStatus::InvalidValue);

    std::string nested;
    for (int i = 0; i < 5000; ++i) nested += "<g>";
    for (int i = 0; i < 5000; ++i) nested += "</g>";
    EXPECT_NE(RenderStatus(Doc(nested)), SvgStatus::Success);
}

TEST(SvgHostileInput, EntitiesStandForAtMostAFewTimesThePictureInTextAndInAttributeValues)
{
    // One long entity named over and over, which libxml2's own limits let through: 120 KB of picture that
    // would make 600 MB of text, in the text of an element or in the attribute values of one element,
    // which libxml2 expands all before it hands the element out.
    const std::string wide = "<!DOCTYPE svg [<!ENTITY w '" + std::string(100'000, 'w') + "'>]>";
    std::string uses;
    for (int i = 0; i < 100; ++i) uses += "&w;";
    std::string text, attributes;
    for (int i = 0; i < 60; ++i) {
        text += uses;
        attributes += " a" + std::to_string(i) + "='" + uses + "'";
    }
    for (const std::string& content : {"<text>" + text + "</text>", "<rect width='1' height='1'" + attributes + "/>"}) {
        // What the parse allocated, not how long it took: the text it was kept from making is 600 MB.
        auto bytes = pictorra_test::BytesAllocatedDuring(
            [&] { EXPECT_EQ(RenderStatus(wide + Doc(content)), SvgStatus::ParseError) << content.substr(0, 20); });
        if (bytes) {
            EXPECT_LT(*bytes, size_t(64) << 20) << content.substr(0, 20);
        }
    }
    // Within the bound (1 MiB for a small picture) the same entity is still written out.
    EXPECT_EQ(RenderStatus(wide + Doc("<text>" + uses.substr(0, 8 * 3) + "</text>")), SvgStatus::Success);
}

TEST(SvgHostileInput, HugeSizesAndFineDashesStayCheap)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RenderStatus("<svg width='1e9' height='1e9' opacity='0.5'><rect width='1e9' height='1e9'/></svg>"),
              SvgStatus::Success);
    EXPECT_EQ(RenderStatus(Doc("<line x2='1e7' y2='1e7' stroke='red' stroke-dasharray='0.001'/>")), SvgStatus::Success);
    const std::string hugeText = Doc("<text font-size='1e9'>x</text><rect width='1e300' height='1e300'/>");
    EXPECT_EQ(RenderStatus(hugeText), SvgStatus::InvalidValue);
    EXPECT_EQ(RenderStatus(hugeText), SvgStatus::InvalidValue);
    EXPECT_EQ(RenderStatus(Doc("<text font-size='20'>x</text>")), SvgStatus::Success);
    EXPECT_EQ(RenderStatus(Doc("<g transform='scale(1e300) scale(1e300)'/>")), SvgStatus::InvalidValue);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}
}  // namespace

namespace {

// A radius or centre far beyond any surface, directly or through a transform, ends the picture at once.
TEST(SvgHostileInput, CircleRadius7e83AndScaledEllipsesFailQuickly)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RenderStatus(Doc("<circle cx='30' cy='30' r='7e83'/>")), SvgStatus::InvalidValue);
    EXPECT_EQ(RenderStatus(Doc("<ellipse cx='30' cy='30' rx='5' ry='9e40'/>")), SvgStatus::InvalidValue);
    EXPECT_EQ(RenderStatus(Doc("<g transform='scale(1e30)'><circle r='5'/></g>")), SvgStatus::InvalidValue);
    EXPECT_EQ(RenderStatus(Doc("<circle cx='1e300' cy='0' r='5'/>")), SvgStatus::InvalidValue);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(RenderStatus(Doc("<circle cx='30' cy='30' r='7000'/>")), SvgStatus::Success);
}

}  // namespace

namespace {

// `levels` levels of `fanOut` uses each over one element: fanOut^levels copies of it.
std::string UseTree(const std::string& element, int levels, int fanOut)
{
    std::string content = "<defs><g id='t0'>" + element + "</g>";
    for (int level = 1; level <= levels; ++level) {
        content += "<g id='t" + std::to_string(level) + "'>";
        for (int i = 0; i < fanOut; ++i) content += "<use xlink:href='#t" + std::to_string(level - 1) + "'/>";
        content += "</g>";
    }
    return content + "</defs><use xlink:href='#t" + std::to_string(levels) + "'/>";
}

// Lines up and down across the picture, each crossing all the others when `crossing`.
std::string Zigzag(int segments, bool crossing)
{
    std::string d = "M0 0";
    for (int i = 0; i < segments; ++i)
        d += " L" + std::to_string(crossing ? i * 37 % 100 : i % 100) + (i % 2 ? " 100" : " 0");
    return d;
}

// Each kind of work alone passes the render's budget, though none comes near the walk's bound: each
// picture draws when its kind is not charged.
TEST(SvgHostileInput, EachKindOfWorkCountsAgainstTheRendersBudget)
{
    std::string dashes, spaces, loops = "M50 50";
    for (int i = 0; i < 3000; ++i) spaces += "\u00a0";  // no outline to fill, and kept as they are
    for (int i = 0; i < 1000; ++i) dashes += "0.01 ";
    for (int i = 0; i < 1000; ++i)
        loops += " C" + std::to_string(i * 37 % 100) + " 100 " + std::to_string(i * 53 % 100) + " 0 " +
                 std::to_string(i * 71 % 100) + (i % 2 ? " 100" : " 0");
    const struct {
        const char* work;
        std::string content;
        int size;
    } hostile[] = {
        {"path segments copied through use", UseTree("<path d='" + Zigzag(100, false) + "'/>", 3, 10), 32},
        {"segments of one path, unpainted", "<path fill='none' d='" + Zigzag(200000, false) + "'/>", 32},
        {"curves of one path crossing each other", "<path d='" + loops + "'/>", 32},
        {"pixels filled", UseTree("<rect width='100' height='100'/>", 3, 5), 2048},
        {"dashes", "<path fill='none' stroke='red' stroke-dasharray='" + dashes + "' d='" + Zigzag(100, false) + "'/>",
         32},
        {"characters of text", UseTree("<text>" + spaces + "</text>", 3, 10), 32},
    };
    for (const auto& picture : hostile)
        EXPECT_EQ(RenderStatus(Doc(picture.content), picture.size), SvgStatus::InvalidValue) << picture.work;
}

// A picture is refused for its size before its pixels are asked for: a design size of 32767 x 32767
// would take 4 GiB.
TEST(SvgHostileInput, APictureTooLargeForMemoryIsRefusedAsOutOfMemory)
{
    const std::string rect = Doc("<rect width='100' height='100'/>");
    SvgRaster raster;
    ASSERT_EQ(SvgRasterizer::Render(rect, 2049, 2048, raster), SvgStatus::NoMemory);
    EXPECT_EQ(RenderStatus(rect, 32767), SvgStatus::NoMemory);
    EXPECT_EQ(SvgRasterizer::Render(rect, 2048, 2048, raster), SvgStatus::Success);
}

}  // namespace
