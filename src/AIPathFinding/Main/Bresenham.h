#pragma once
// The line walker of the path-finding rasters: every pixel of the midpoint line between two
// pixels, handed to a plotter (any type with plot(int x, int y)).
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

template <class Plotter>
class Bresenham {
public:
    explicit Bresenham(Plotter* plotter) : m_plotter(plotter) {}

    // The ends are taken in increasing x; the walk runs along the longer axis, with y mirrored
    // for lines that fall, so that every octant steps the same way. A tie steps straight.
    void originalLine(int x0, int y0, int x1, int y1) const {
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
        if (dx == 0 && dy == 0) {
            m_plotter->plot(x0, y0);
            return;
        }
        const bool steep = dx < std::llabs(dy);
        const bool falls = dy < 0;
        // a walks the long axis from aStart to aEnd, b the short one; plot turns them back.
        int64_t a, aEnd, b, bEnd;
        if (steep) {
            a = falls ? -int64_t(y0) : y0;
            aEnd = falls ? -int64_t(y1) : y1;
            b = x0;
            bEnd = x1;
        } else {
            a = x0;
            aEnd = x1;
            b = falls ? -int64_t(y0) : y0;
            bEnd = falls ? -int64_t(y1) : y1;
        }
        const int64_t da = aEnd - a, db = bEnd - b;
        if (db > da) reportAIAssertion(kPath, __LINE__, "(float(dy) / float(dx)) <= 1.0f", "");
        if (db < 0) reportAIAssertion(kPath, __LINE__, "(float(dy) / float(dx)) >= 0.0f", "");
        auto plot = [&] {
            if (steep)
                m_plotter->plot(int(b), int(falls ? -a : a));
            else
                m_plotter->plot(int(a), int(falls ? -b : b));
        };
        int64_t e = 2 * db - da;
        plot();
        while (a < aEnd) {
            if (e > 0) {
                e += 2 * (db - da);
                ++b;
            } else {
                e += 2 * db;
            }
            ++a;
            plot();
        }
    }

private:
    static constexpr const char* kPath = "Fendral/AIUtils/Bresenham";
    Plotter* m_plotter;
};

}  // namespace vosk::qv::ai
