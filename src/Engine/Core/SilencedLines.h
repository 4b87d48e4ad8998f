#pragma once
// While a silenced scope lives, the channel lines written on its thread are dropped: the game server
// opens one while it handles a peer whose lines are not written at all (a connection beyond its
// address's quota of logged lives), so that no part of the server writes about it.
namespace vosk::zarn {

class SilencedLines {
public:
    // Silences the thread's lines when `on`, else leaves them as they are.
    explicit SilencedLines(bool on = true);
    ~SilencedLines();
    SilencedLines(const SilencedLines&) = delete;
    SilencedLines& operator=(const SilencedLines&) = delete;

    // Whether the lines written on this thread now are dropped.
    static bool active();

private:
    bool mBefore;
};

}  // namespace vosk::zarn
