// Renders one SVG document, stretched to a pixel size, into premultiplied 0xAARRGGBB pixels.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "SvgStatus.h"

class SvgCairoRenderer;

struct SvgRaster {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // rows top-down, width x height
};

class SvgRasterizer {
public:
    // 2048 x 2048: thirteen times a VGA screen, and 16 MiB of pixels. A larger picture is refused as
    // out of memory (1), before its pixels are asked for: a design size of 32767 x 32767 drawn at its
    // own size would take 4 GiB.
    static constexpr double kMaxPixels = 2048.0 * 2048.0;

    // Fails for a size <= 0 or of more than kMaxPixels, a document without a size, any non-zero status
    // of the walk, or a drawing context left in an error state: a blank or half-drawn picture is never
    // a success. Memory running out on the way is 1, never an abort.
    static SvgStatus Render(std::string_view svgText, int width, int height, SvgRaster& out);
    // The same for a document that `parsed` already holds; it can be drawn again at any size.
    static SvgStatus Render(SvgCairoRenderer& parsed, int width, int height, SvgRaster& out);

private:
    static SvgStatus Draw(SvgCairoRenderer& parsed, int width, int height, SvgRaster& out);
};
