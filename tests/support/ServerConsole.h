#pragma once
// A server under test seen through its console: lines sent to its standard input, and what it
// wrote, read on as it comes. The program in the background (tests/RERiruVodOrez/ServerProcess.h)
// waits in real time, the play harness (tests/tools/playharness/PlayServer.h) in simulated time.
#include <string>

namespace korrin_test {

class ServerConsole {
public:
    // Text typed on the server's standard input (lines end in '\n').
    virtual void send(const std::string& text) = 0;
    // What the server has written so far.
    virtual const std::string& out() const = 0;
    // Waits until the output holds the text `count` times; false when the server ends without it
    // or after the seconds.
    virtual bool waitForOutput(const std::string& text, int count = 1, int seconds = 60) = 0;

protected:
    ServerConsole() = default;
    ~ServerConsole() = default;
};

}  // namespace korrin_test
