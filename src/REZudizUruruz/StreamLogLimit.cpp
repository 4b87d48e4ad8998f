#include "REZudizUruruz/StreamLogLimit.h"

#include "Engine/Core/Debug.h"

namespace vosk::qv {

bool StreamLogLimit::allowAt(int connectionId, Clock::time_point now, bool sentEvent) {
    if (!mStarted || now - mWindowStart >= std::chrono::seconds(1)) {
        flush(connectionId);
        mStarted = true;
        mWindowStart = now;
        mLines = 0;
    }
    if (mLines < (sentEvent ? kSentLinesPerSecond : kLinesPerSecond)) {
        ++mLines;
        return true;
    }
    ++mSuppressed;
    return false;
}

void StreamLogLimit::flush(int connectionId) {
    if (mSuppressed == 0) return;
    zarn::streamLog() << "conn:" << connectionId << ' ' << mSuppressed << " more lines about this connection not logged";
    mSuppressed = 0;
}

}  // namespace vosk::qv
