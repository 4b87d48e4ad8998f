#include "AI/AIPathfinding.h"

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

// Every search resource is free again.
bool AIPathfinding::reset() {
    mHeld.assign(mHeld.size(), false);
    return true;
}

void AIPathfinding::setNAStarResources(unsigned int count) {
    mAStarResources = count;
    if (mHeld.size() < count) mHeld.resize(count, false);
}

bool AIPathfinding::requireAStar(int& handle) {
    for (unsigned int i = 0; i < mAStarResources && i < mHeld.size(); ++i)
        if (!mHeld[i]) {
            mHeld[i] = true;
            handle = int(i);
            return true;
        }
    return false;
}

void AIPathfinding::releaseAStar(int& handle) {
    if (handle < 0 || size_t(handle) >= mHeld.size() || !mHeld[size_t(handle)]) {
        reportAIAssertion("AI/AIPathfinding", __LINE__, "false", "Invalid resource handle");
        handle = -1;
        return;
    }
    mHeld[size_t(handle)] = false;
    handle = -1;
}

}  // namespace vosk::qv::ai
