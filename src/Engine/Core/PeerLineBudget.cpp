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
// The innermost scope of lines about a peer that has not joined, on this thread.
thread_local const PeerLineBudget::Lines* tLines = nullptr;
}  // namespace

void PeerLineBudget::tellHeldBack(double now) {
    if (mLimit.windowOver(now))
        if (const int held = mLimit.takeHeldBack(); held > 0)
            streamLog() << held << " more lines about peers not logged (all addresses together)";
}

bool PeerLineBudget::allow(double now) {
    if (SilencedLines::active()) return false;
    // Within a scope of this budget the line is counted once, as it is written (linePasses).
    if (tLines != nullptr && tLines->mBudget == this) return true;
    tellHeldBack(now);
    return mLimit.allow(now, kLinesPerSecond);
}

bool PeerLineBudget::allowSummary(double now, int lines) {
    if (allow(now)) return true;
    // allow() counted the summary as a line held back: it stands for the lines it tells of.
    if (!SilencedLines::active()) mLimit.holdBack(lines - 1);
    return false;
}

bool PeerLineBudget::allowBlock(double now, int lines) {
    if (SilencedLines::active()) return false;
    tellHeldBack(now);
    return mLimit.allowBlock(now, kLinesPerSecond, lines);
}

PeerLineBudget::Lines::Lines(PeerLineBudget* budget, double now) : mBudget(budget), mNow(now), mOuter(tLines) {
    if (mBudget != nullptr) tLines = this;
}

PeerLineBudget::Lines::~Lines() {
    if (mBudget != nullptr) tLines = mOuter;
}

bool PeerLineBudget::linePasses() {
    const Lines* scope = tLines;
    if (scope == nullptr) return true;
    // The count of the lines held back, which the budget may write first, is no line about the peer.
    tLines = nullptr;
    const bool passes = scope->mBudget->allow(scope->mNow);
    tLines = scope;
    return passes;
}

PeerLineBudget* PeerLineBudget::program() { return gProgramBegun ? &programBudget() : nullptr; }

void PeerLineBudget::beginProgram() {
    programBudget() = PeerLineBudget();
    gProgramBegun = true;
}

void PeerLineBudget::endProgram() { gProgramBegun = false; }

}  // namespace vosk::zarn
