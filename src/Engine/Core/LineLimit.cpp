#include "Engine/Core/LineLimit.h"

namespace vosk::zarn {

bool LineLimit::allow(double now, int limit) {
    if (mLines.allow(now, mWindow, limit)) return true;
    ++mHeldBack;
    return false;
}

}  // namespace vosk::zarn
