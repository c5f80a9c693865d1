// The cairo pattern of each gradient of one render, with its stops: set up once and taken again by every
// shape that the gradient paints, as long as its end points stay the same.
#pragma once

#include <cairo.h>

#include <array>
#include <unordered_map>

struct SvgGradient;

class SvgGradientPatterns {
public:
    // Linear: x1, y1, x2, y2 and 0; radial: fx, fy, cx, cy, r; in the pattern's own space.
    using EndPoints = std::array<double, 5>;

    SvgGradientPatterns() = default;
    ~SvgGradientPatterns();
    SvgGradientPatterns(const SvgGradientPatterns&) = delete;
    SvgGradientPatterns& operator=(const SvgGradientPatterns&) = delete;

    // The pattern kept for this gradient with these end points (a reference of the caller's own), or null.
    cairo_pattern_t* Find(const SvgGradient& gradient, const EndPoints& ends) const;
    // Keeps a reference to the pattern in place of the one kept for the gradient before.
    void Keep(const SvgGradient& gradient, const EndPoints& ends, cairo_pattern_t* pattern);

private:
    struct Entry {
        EndPoints ends;
        cairo_pattern_t* pattern;
    };
    std::unordered_map<const SvgGradient*, Entry> m_entries;
};
