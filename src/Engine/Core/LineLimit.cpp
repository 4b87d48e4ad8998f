#include "Engine/Core/LineLimit.h"

namespace vosk::zarn {

bool LineLimit::allow(double now, int limit) {
    if (windowOver(now)) {
        mStarted = true;
        mStart = now;
        mLines = 0;
    }
    if (mLines < limit) {
        ++mLines;
        return true;
    }
    ++mHeldBack;
    return false;
}

}  // namespace vosk::zarn
