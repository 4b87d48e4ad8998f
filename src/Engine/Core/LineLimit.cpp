/*
 * Asks a WindowedCount whether lines still fit and totals those refused. A block is tested as a
 * whole before its lines are added, so a refused block adds none to the window.
 */
#include "Engine/Core/LineLimit.h"

namespace vosk::zarn {

bool LineLimit::allow(double now, int limit) {
    if (mLines.allow(now, mWindow, limit)) return true;
    ++mHeldBack;
    return false;
}

bool LineLimit::allowBlock(double now, int limit, int lines) {
    if (lines <= 0) return true;
    // The 64-bit sum cannot overflow, however large `lines` is.
    if (static_cast<int64_t>(mLines.count(now, mWindow)) + lines > limit) {
        mHeldBack += lines;
        return false;
    }
    for (int i = 0; i < lines; ++i) mLines.add(now, mWindow);
    return true;
}

}  // namespace vosk::zarn
