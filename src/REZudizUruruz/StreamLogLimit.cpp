#include "REZudizUruruz/StreamLogLimit.h"

#include "Engine/Core/Debug.h"

namespace vosk::qv {

bool StreamLogLimit::allowAt(int connectionId, Clock::time_point now, bool sentEvent) {
    const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    if (mLimit.windowOver(seconds)) flush(connectionId);
    return mLimit.allow(seconds, sentEvent ? kSentLinesPerSecond : kLinesPerSecond);
}

void StreamLogLimit::flush(int connectionId) {
    if (const int held = mLimit.takeHeldBack(); held > 0)
        zarn::streamLog() << "conn:" << connectionId << ' ' << held << " more lines about this connection not logged";
}

}  // namespace vosk::qv
