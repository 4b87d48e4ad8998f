#include "Engine/Core/PeerLineBudget.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/SilencedLines.h"

namespace vosk::zarn {

namespace {
// The server's main thread writes every line about a peer.
bool gProgramBegun = false;
PeerLineBudget& programBudget() {
    static PeerLineBudget* budget = new PeerLineBudget();  // never destroyed: parts may outlive start-up
    return *budget;
}
}  // namespace

bool PeerLineBudget::allow(double now) {
    if (SilencedLines::active()) return false;
    if (mLimit.windowOver(now))
        if (const int held = mLimit.takeHeldBack(); held > 0)
            streamLog() << held << " more lines about peers not logged (all addresses together)";
    return mLimit.allow(now, kLinesPerSecond);
}

bool PeerLineBudget::allowSummary(double now, int lines) {
    if (allow(now)) return true;
    // allow() counted the summary as a line held back: it stands for the lines it tells of.
    if (!SilencedLines::active()) mLimit.holdBack(lines - 1);
    return false;
}

PeerLineBudget* PeerLineBudget::program() { return gProgramBegun ? &programBudget() : nullptr; }

void PeerLineBudget::beginProgram() {
    programBudget() = PeerLineBudget();
    gProgramBegun = true;
}

void PeerLineBudget::endProgram() { gProgramBegun = false; }

}  // namespace vosk::zarn
