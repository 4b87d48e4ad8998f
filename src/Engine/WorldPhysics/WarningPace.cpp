#include "Engine/WorldPhysics/WarningPace.h"

#include <chrono>

namespace vosk::zarn::world {

bool WarningPace::allow() {
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (mWarned && now - mLastNanoseconds < 1000000000) return false;
    mWarned = true;
    mLastNanoseconds = now;
    return true;
}

}  // namespace vosk::zarn::world
