#pragma once
// The budget that every line about a remote peer (a game client, a remote-console client, the
// sender of a datagram) shares with the lines about all the others, on top of the limit of the
// peer's own address (LineLimit): at most kLinesPerSecond lines a second in all, about 4 kB at the
// hundred bytes such a line takes, however many addresses they are about. The lines it leaves out
// are counted, and the count is written in one line when the next second begins.
//
// Start-up begins one for the whole program (beginProgram), which the game server, its transport
// and the remote console made after it share; a part made without it (in a test) keeps its own.
#include "Engine/Core/LineLimit.h"

namespace vosk::zarn {

class PeerLineBudget {
public:
    static constexpr int kLinesPerSecond = 40;

    // True when a line about a peer, already allowed by its address's limit, may be written at
    // `now` (seconds on the caller's clock, the program's one); a line held back is counted. When a
    // new second begins after lines were held back, it first writes "\nSTREAM_LOG: <n> more lines
    // about peers not logged (all addresses together)". False, counting nothing, while the
    // thread's lines are silenced.
    bool allow(double now);
    // Lines left out by the limit of one address that this count takes over (the line that would
    // have told them was itself held back here).
    void leaveOut(int lines) { mLimit.holdBack(lines); }
    // The line of an address's limit that tells of `lines` lines it held back: true when it may be
    // written now; else those lines join this count, the line itself not.
    bool allowSummary(double now, int lines);
    int heldBack() const { return mLimit.heldBack(); }

    // The program's budget once start-up has begun it (and until it ends it), else null. It lives
    // as long as the process: a part may hold it however long it lives.
    static PeerLineBudget* program();
    static void beginProgram();  // begins it afresh
    static void endProgram();

private:
    LineLimit mLimit{1.0};
};

}  // namespace vosk::zarn
