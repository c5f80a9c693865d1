// The work one render may do, in units of about a nanosecond of drawing on a desktop processor:
// every element visited, path segment, edge row, pair of edges that may cross, glyph, dash, gradient
// stop and pixel painted is charged to it. A picture that costs more than any real picture could
// fails with its status instead of keeping the program busy.
#pragma once

#include <cassert>
#include <cstdint>

class SvgRenderBudget {
public:
    // A fifth of a second, plus a few dozen coats of paint over the whole picture. The costliest
    // picture of the skin takes a fiftieth of it at the sizes the program draws.
    static constexpr double kBaseUnits = 2e8;
    static constexpr double kUnitsPerPixel = 32;

    // The budget of a render into a picture of that many pixels.
    static SvgRenderBudget ForPixels(double pixels) {
        assert(pixels >= 0);
        return SvgRenderBudget(kBaseUnits + kUnitsPerPixel * pixels);
    }

    explicit SvgRenderBudget(double units = kBaseUnits) : m_total(units), m_left(units) {}

    // Takes the units from what is left; once they are not there (or are no number) nothing is left
    // and every later charge fails too.
    bool Charge(double units) {
        if (m_spent || !(units <= m_left)) {
            m_left = 0;
            m_spent = true;
            return false;
        }
        m_left -= units;
        return true;
    }

    bool Spent() const { return m_spent; }
    double Used() const { return m_total - m_left; }
    double Total() const { return m_total; }

private:
    double m_total;
    double m_left;
    bool m_spent = false;
};
