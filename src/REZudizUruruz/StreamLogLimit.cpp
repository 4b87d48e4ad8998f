#include "REZudizUruruz/StreamLogLimit.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/PeerLineBudget.h"
#include "Engine/Core/SilencedLines.h"
#include "Engine/Io/System.h"

namespace vosk::qv {

double StreamLogLimit::now() const { return (mClock != nullptr ? *mClock : zarn::io::System::clock()).seconds(); }

bool StreamLogLimit::allow(int connectionId, bool sentEvent) {
    // A line that would not be written takes nothing of the budget.
    if (zarn::SilencedLines::active()) return false;
    const double seconds = mHeld ? mHeldSeconds : now();
    if (mLimit.windowOver(seconds)) flush(connectionId);
    // However many connections share it: the budget is the address's, not each connection's.
    if (!mLimit.allow(seconds, sentEvent ? kSentLinesPerSecond : kLinesPerSecond)) return false;
    // Then the one that the lines about all addresses share.
    return mShared == nullptr || mShared->allow(seconds);
}

void StreamLogLimit::flush(int connectionId) {
    const int held = mLimit.takeHeldBack();
    if (held <= 0) return;
    // The summary is a line about the peer too: held back, its count goes to the shared one.
    if (mShared == nullptr || mShared->allowSummary(mHeld ? mHeldSeconds : now(), held))
        zarn::streamLog() << "conn:" << connectionId << ' ' << held << " more lines about this connection not logged";
}

}  // namespace vosk::qv
