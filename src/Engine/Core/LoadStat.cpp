/*
 * Derives a progress figure from the byte counters and winds up a load through the installed
 * callback. The counters belong to the object, but the finished flag and the idle progress are
 * shared by all instances. Once a load has been ended with a callback, progress stays at 100 until
 * resetLoadStats clears the flag.
 */
#include "Engine/Core/LoadStat.h"

#include <unistd.h>

#include "Engine/Core/Debug.h"

namespace vosk::zarn {

namespace {
// Shared by every instance.
bool sLoadFinished = false;
float sIdlePercent = 0.0f;
}  // namespace

LoadStat* loadStat = new LoadStat();

LoadStat::LoadStat() { resetLoadStats(); }

void LoadStat::resetLoadStats() {
    sLoadFinished = false;
    mBytesExpected = 0;
    mBytesRead = 0;
    mFilesOpened = 0;
    mFileQueries = 0;
    sIdlePercent = 0.0f;
}

float LoadStat::getLoadPercent() {
    if (sLoadFinished) return 100.0f;
    if (mBytesExpected == 0) {
        // No size known: a progress that goes round in steps of 4.
        sIdlePercent += 4.0f;
        // 100 itself is still returned, so the round is 4, 8 and so on to 100, then 0.
        if (sIdlePercent > 100.0f) sIdlePercent = 0.0f;
        return sIdlePercent;
    }
    if (mBytesRead >= mBytesExpected) {
        mBytesExpected = mBytesRead;
        return 100.0f;
    }
    float p = static_cast<float>(static_cast<double>(mBytesRead) / static_cast<double>(mBytesExpected) * 100.0);
    // Anything above 95 already reads as complete: 96 of 100 bytes gives 100.
    return p <= 95.0f ? p : 100.0f;
}

void LoadStat::setCurrentFile(const std::string& name) {
    if (mOutputLoadStats && !name.empty()) streamInfo() << "Open:" << name;
    // The address test skips copying the recorded name onto itself.
    if (mLoadCallback != nullptr && &name != &mCurrentFile) mCurrentFile = name;
}

void LoadStat::unregisterLoadCallback() {
    if (mLoadCallback != nullptr) {
        mBytesExpected = mBytesRead;
        // Set before the calls, so that a callback asking for the progress gets 100.
        sLoadFinished = true;
        // The pauses hold up the calling thread for about half a second in total.
        for (int i = 0; i < 5; ++i) {
            mLoadCallback();
            usleep(100000);
        }
    }
    mLoadCallback = nullptr;
}

}  // namespace vosk::zarn
