// What one picture may hold, and a parse that runs out of memory: each ends the parse with its status.
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <memory>
#include <string>

#include "AllocationFaults.h"
#include "RasterHelpers.h"
#include "SvgDocument.h"
#include "SvgParser.h"

namespace {
using pictorra_test::Doc;

SvgStatus ParseStatus(const std::string& svg)
{
    SvgDocument document;
    return document.Parse(svg);
}

std::string Repeat(const std::string& text, size_t count)
{
    std::string out;
    out.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i) out += text;
    return out;
}

std::string Stops(size_t count) { return Repeat("<stop offset='1' stop-color='red'/>", count); }

std::string Attributes(size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=''";
    return out;
}

TEST(SvgParserBounds, EachBoundHoldsAtItsLimitAndEndsTheParseOneBeyond)
{
    const size_t depth = SvgParser::kMaxDepth, elements = SvgParser::kMaxElements, stops = SvgParser::kMaxStops;
    const auto nested = [](size_t levels) {  // the root svg element is the first level
        return Doc(Repeat("<g>", levels - 1) + Repeat("</g>", levels - 1));
    };
    const auto gradientNamedBy = [](size_t stops, size_t namers) {
        std::string named;
        for (size_t i = 0; i < namers; ++i) named += "<linearGradient xlink:href='#a'/>";
        return Doc("<linearGradient id='a'>" + Stops(stops) + "</linearGradient>" + named);
    };
    const struct {
        const char* bound;
        std::string atLimit, beyond;
        SvgStatus status;
    } cases[] = {
        {"depth", nested(depth), nested(depth + 1), SvgStatus::ParseError},
        {"unknown elements count in the depth", nested(depth), Doc(Repeat("<x>", depth) + Repeat("</x>", depth)),
         SvgStatus::ParseError},
        {"elements", Doc(Repeat("<g/>", elements - 1)), Doc(Repeat("<g/>", elements)), SvgStatus::NoMemory},
        {"attributes", Doc("<rect" + Attributes(SvgParser::kMaxAttributes) + "/>"),
         Doc("<rect" + Attributes(SvgParser::kMaxAttributes + 1) + "/>"), SvgStatus::ParseError},
        {"attributes of a tag in an entity", Doc("<rect" + Attributes(SvgParser::kMaxAttributes) + "/>"),
         "<!DOCTYPE svg [<!ENTITY r \"<rect" + Attributes(SvgParser::kMaxAttributes + 1) + "/>\">]>" + Doc("&r;"),
         SvgStatus::ParseError},
        {"stops", Doc("<linearGradient>" + Stops(stops) + "</linearGradient>"),
         Doc("<linearGradient>" + Stops(stops + 1) + "</linearGradient>"), SvgStatus::NoMemory},
        // A gradient that names another shares its stops but sets them up again when drawn: they count again.
        {"stops named again", gradientNamedBy(stops / 4, 3), gradientNamedBy(stops / 4, 4), SvgStatus::NoMemory},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStatus(c.atLimit), SvgStatus::Success) << c.bound;
        EXPECT_EQ(ParseStatus(c.beyond), c.status) << c.bound;
    }
    // Quotes and '=' of comments, character data and processing instructions are no attributes.
    const std::string opaque = Repeat("a='' ", SvgParser::kMaxAttributes + 1);
    EXPECT_EQ(ParseStatus(Doc("<!-- ' " + opaque + " --><text><![CDATA[" + opaque + "]]></text><?p " + opaque +
                              "?><rect x='>' " + Attributes(SvgParser::kMaxAttributes - 1) + "/>")),
              SvgStatus::Success);
}

TEST(SvgParserBounds, AnyAllocationThatFailsWhileParsingGivesOutOfMemory)
{
    const std::string picture = Doc(
        "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' style='stop-color:blue'/>"
        "</linearGradient><g id='drop'><path d='M10 0 C15 10 20 15 10 20 S0 10 10 0Z' fill='url(#g)'/></g></defs>"
        "<g opacity='0.8' transform='translate(5 5)'><use xlink:href='#drop' x='20'/><polygon points='1 1 5 5 1 5'/>"
        "<circle r='20' stroke-dasharray='2 1'/><text x='5' y='90'>Rain</text></g>");
    size_t failures = 0, failAt = 0;
    for (;; ++failAt) {
        SvgStatus status = SvgStatus::Success;
        size_t asked = pictorra_test::WithFailingAllocation(failAt, [&] { status = ParseStatus(picture); });
        if (failAt >= asked) {
            EXPECT_EQ(status, SvgStatus::Success);
            break;
        }
        EXPECT_EQ(status, SvgStatus::NoMemory) << "allocation " << failAt;
        ++failures;
    }
    EXPECT_GT(failures, 20u);
}

TEST(SvgParserBounds, ATreeOfAnyDepthIsFreedWithoutExhaustingTheStack)
{
    // Far deeper than any parse builds, freed on a stack that a destructor frame a level would overflow.
    auto root = std::make_unique<SvgElement>(SvgElementKind::Svg, nullptr);
    SvgElement* last = root.get();
    for (int i = 0; i < 20000; ++i) {
        last->children.push_back(std::make_unique<SvgElement>(SvgElementKind::Group, last));
        last = last->children.back().get();
    }
    pthread_attr_t small;
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, 256 * 1024);
    pthread_t thread;
    auto freeTree = [](void* tree) -> void* {
        static_cast<std::unique_ptr<SvgElement>*>(tree)->reset();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &small, freeTree, &root), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&small);
    EXPECT_EQ(root, nullptr);
}

TEST(SvgParserBounds, AStyleAttributeIsReadWithoutCopyingTheStylePerDeclaration)
{
    // A long dash array, then many declarations: each used to copy the whole style, dash array included.
    const std::string style = "stroke-dasharray:" + Repeat("1 ", 20000) + ";" + Repeat("fill:red;", 2000);
    const std::string picture = Doc("<path d='M0 0L9 9' style='" + style + "'/>");
    SvgDocument document;
    auto bytes = pictorra_test::BytesAllocatedDuring([&] { ASSERT_EQ(document.Parse(picture), SvgStatus::Success); });
    EXPECT_EQ(document.Root()->children.at(0)->style.dashArray.size(), 20000u);
    if (bytes) {
        EXPECT_LT(*bytes, 40 * picture.size());
    }
}

TEST(SvgParserBounds, AGradientsStopsAreSetUpOnceForAllTheShapesItPaints)
{
    // cairo sorts each stop in among all before it: for every shape that costs the square of the stops.
    const auto picture = [](int shapes) {
        return Doc("<linearGradient id='g'>" + Stops(SvgParser::kMaxStops) + "</linearGradient>" +
                   Repeat("<rect width='2' height='2' fill='url(#g)'/>", size_t(shapes)));
    };
    const auto seconds = [](const std::string& svg) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(pictorra_test::RenderStatus(svg, 16), SvgStatus::Success);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const std::string one = picture(2), many = picture(200);
    double reference = seconds(one);
    double measured = seconds(many);
    // Set up once: about the time of two shapes; for each shape: about a hundred times that.
    EXPECT_LT(measured, 10 * reference) << measured << " s for 200 shapes, " << reference << " s for 2";
}

}  // namespace
