#include "Engine/WorldPhysics/WarningPace.h"

#include <chrono>

namespace vosk::zarn::world {

bool WarningPace::allow() {
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return mLimit.allow(now, 1);
}

}  // namespace vosk::zarn::world
