#pragma once
// The budget that every line about a remote peer (a game client, a remote-console client, the
// sender of a datagram) shares with the lines about all the others, on top of the limit of the
// peer's own address (LineLimit): at most kLinesPerSecond lines a second in all, about 4 kB at the
// hundred bytes such a line takes, however many addresses they are about. The lines it leaves out
// are counted, and the count is written in one line when the next second begins.
//
// Start-up begins one for the whole program (beginProgram), which the game server, its transport
// and the remote console made after it share; a part made without it (in a test) keeps its own.
// Lines written one by one ask allow(); the lines of a stretch of work about a peer that has not
// joined, written by whichever part, pass it through a scope (Lines).
#include "Engine/Core/LineLimit.h"

namespace vosk::zarn {

class PeerLineBudget {
public:
    static constexpr int kLinesPerSecond = 40;

    // True when a line about a peer, already allowed by its address's limit, may be written at
    // `now` (seconds on the caller's clock, the program's one); a line held back is counted. When a
    // new second begins after lines were held back, it first writes "\nSTREAM_LOG: <n> more lines
    // about peers not logged (all addresses together)". False, counting nothing, while the
    // thread's lines are silenced. Within a scope of this budget (Lines) it is true: the line is
    // counted once, as it is written.
    bool allow(double now);
    // Lines left out by the limit of one address that this count takes over (the line that would
    // have told them was itself held back here).
    void leaveOut(int lines) { mLimit.holdBack(lines); }
    // The line of an address's limit that tells of `lines` lines it held back: true when it may be
    // written now; else those lines join this count, the line itself not.
    bool allowSummary(double now, int lines);
    // A block of `lines` lines about a peer that another part writes later (a closed connection's
    // transport statistics): true, counting them as written, when all fit into this second's
    // lines; else all are counted as held back (the caller then has them left out).
    bool allowBlock(double now, int lines);
    int heldBack() const { return mLimit.heldBack(); }

    // While a scope with a budget lives, every channel line written on its thread is about a peer
    // that has not joined (its connection, its close, its statistics), whichever part writes it:
    // each line first passes that budget at `now`, and one it holds back is dropped and counted.
    // A scope without a budget (null) changes nothing; an inner scope with one takes the place of
    // the outer one while it lives.
    class Lines {
    public:
        Lines(PeerLineBudget* budget, double now);
        ~Lines();
        Lines(const Lines&) = delete;
        Lines& operator=(const Lines&) = delete;

    private:
        friend class PeerLineBudget;
        PeerLineBudget* mBudget;
        double mNow;
        const Lines* mOuter;
    };
    // Whether the channel line about to be written on this thread may be: true unless a scope's
    // budget holds it back (the channels ask it for every line).
    static bool linePasses();

    // The program's budget once start-up has begun it (and until it ends it), else null. It lives
    // as long as the process: a part may hold it however long it lives.
    static PeerLineBudget* program();
    static void beginProgram();  // begins it afresh
    static void endProgram();

private:
    // When a new second begins at `now` after lines were held back, the line that counts them.
    void tellHeldBack(double now);
    LineLimit mLimit{1.0};
};

}  // namespace vosk::zarn
