#pragma once
// A run of korrin_testclient's clients as its options describe it: they join (all at once or one
// after another), send their requests once every one has joined, stay their time and report. The
// program passes its own command line and its steady clock; the play harness passes the same
// options and the server's manual clock, and polls the run after each of the server's frames.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TestClient.h"

namespace korrin_test {

struct ClientRunOptions {
    JoinOptions join;
    int clients = 1;
    double seconds = 10.0;         // how long the clients stay once all have joined (or ended)
    double connectSeconds = 60.0;  // how long each client tries to connect, and then to join
    bool oneByOne = false;         // each client starts once the one before is ready or gone
    bool verbose = false;          // the engine's channel output goes to standard error
    std::string content;           // the game folder whose soldier templates read the control state
    bool lockStep = false;         // the clients' clock moves only to the times read on standard input
    int processes = 1;             // the clients spread over this many processes, each its share in turn
    int firstIndex = 0;            // the index of the run's first client (its share's first)
    // The loopback address (127.x.y.z) the clients' sockets are bound to (empty: the system's
    // choice, 127.0.0.1), so that a test can give a run an address of its own.
    std::string source;
    // The port those sockets are bound to (0: the system's choice), for one client alone: an attack
    // that forges its datagrams knows it before it asks.
    int sourcePort = 0;
};

// A lock-step run's answers on standard output begin with this; other lines there are the run's own.
constexpr const char* kLockStepAnswer = "@lockstep ";

// What --help prints: the options and the report's fields.
const char* clientRunUsage();

// Reads korrin_testclient's options (the words of its command line, without the program's name);
// false, with `error` saying why when it is a request that cannot be read, for a word that is no
// option, a value out of its range or options that need each other.
bool parseClientRunOptions(const std::vector<std::string>& words, ClientRunOptions& run, std::string& error);

// Splits a command line into words as the shell does at its blanks, with single quotes around what
// holds blanks (no other quoting).
std::vector<std::string> clientRunWords(const std::string& line);

// A client transport's socket bound to the loopback address `source` ("address" or
// "address:port"; without a port, one of the system's choice), non-blocking, whose peer is
// `address` ("host:port"): what --source gives the clients' connections, in korrin_testclient and
// on the play harness. Null when either does not work.
vosk::network::ISocket* connectFrom(const std::string& source, const std::string& address);

class ClientRun {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Starts the first clients at `now`. The game events and ghost pools are made once per process.
    ClientRun(const ClientRunOptions& options, TimePoint now);
    ~ClientRun();
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    // One pass of every client; false once the run is over: every client done, the run stopped or
    // its stay over.
    bool poll(TimePoint now);
    // Ends the stay at the next pass (SIGTERM's effect on the program).
    void stop() { mStopped = true; }
    bool over() const { return mOver; }
    // The time the next client has something due of its own accord, at most a server step from
    // `now` (a client still connecting: 5 ms), and the sockets whose datagrams call for it sooner.
    TimePoint nextWake(TimePoint now, std::vector<vosk::network::ISocket*>& sockets) const;
    // Disconnects every client (once) and gives the report: one line per client.
    std::string finish(TimePoint now);
    // Every client connected (none gave up).
    bool allConnected() const;
    const std::vector<std::unique_ptr<JoiningClient>>& clients() const { return mClients; }

private:
    void start(TimePoint now);

    ClientRunOptions mOptions;
    std::vector<std::unique_ptr<JoiningClient>> mClients;
    std::vector<TimePoint> mConnectDeadlines;
    TimePoint mLastStarted;
    bool mJoined = false, mRequested = false, mStopped = false, mOver = false, mFinished = false;
    TimePoint mJoinedAt{}, mRequestedAt{};
    std::string mReport;
};

}  // namespace korrin_test
