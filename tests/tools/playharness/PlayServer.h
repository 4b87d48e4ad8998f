#pragma once
// The play harness: the real server in the test's own process, the program's start-up over its
// module table hosting a copy of the sample game on the loopback address, with korrin_testclient's
// clients beside it, all on one manual clock that the harness moves. The server's frames pace
// themselves on the clock, which moves on at once instead of waiting, so a minute of play takes
// what the processor needs and the same inputs give the same outcome at any load. The clients act
// when their time comes within the server's waits, as the program's clients wake on their own
// clock, and take in what the server sent after each of its frames. The AI's per-frame work
// budgets read the same clock (which stands still within a frame), so no bot thinks less on a
// loaded machine, and the random numbers start from the same seed in every run.
//
// Console lines go in on the server's standard input, as an operator's do; their answers and
// the channels' lines come back in out(). One harness at a time in a process: the server's parts
// are the process's singletons.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/IoNetwork/ISocket.h"
#include "support/ServerConsole.h"
#include "tools/testclient/ClientRun.h"

namespace vosk::qv {
class GameServer;
class Setup;
}  // namespace vosk::qv

namespace korrin_test {

struct PlayOptions {
    // The sample game folder (empty: the repository's).
    std::filesystem::path sample;
    // Changes the copy before the server starts on it.
    std::function<void(const std::filesystem::path&)> prepare;
    // The game port (0: the copy's own, held for this process) and the most players (0: the sample's).
    int port = 0;
    int maxPlayers = 0;
    // The seed of the process's random numbers (the program's is the date).
    unsigned seed = 1;
    // out() keeps what the server writes; without it only `echo` gets it.
    bool keepOutput = true;
    std::ostream* echo = nullptr;
    // The server's frames take the production clock's path: the clock passes by itself within the
    // server's socket waits, each wait ending once a datagram is there (reads never gather and
    // take no arrival time of the system's). Otherwise the waits read once and move the clock on.
    bool socketWaits = false;
    // Sees every datagram the server's game socket sends (what it sends and to whom), as it goes.
    std::function<void(const vosk::network::ISocket::Address& to, const unsigned char* bytes, int length)> sent;
};

class PlayServer;
class LockStepClients;

// Test clients joined to the harness's server, as korrin_testclient with the same options runs
// them; they stay until stopped (or their --seconds are over). Clients that read their soldier's
// state (--content) run in a korrin_testclient process of their own, whose clock the harness moves
// in step with the server's: their soldier world would be a second world in the server's process.
// With --source their sockets are bound to that loopback address, so the server sees them come
// from it.
class PlayClients {
public:
    ~PlayClients();
    // The options were read and the clients started (error() says why not).
    bool started() const { return mRun != nullptr || mChild != nullptr; }
    const std::string& error() const { return mError; }
    // Ends their stay, as SIGTERM ends the program's; their report, one line per client.
    std::string stop();
    // Their stay is over (or they were stopped).
    bool over() const;
    // The clients run in the harness's process (null for those in a process of their own).
    ClientRun* run() const { return mRun.get(); }

private:
    friend class PlayServer;
    PlayClients(PlayServer& server, const std::string& options, double stay);
    void poll();
    // The clock time (nanoseconds) at which they have something due next.
    int64_t nextWake() const;
    PlayServer& mServer;
    std::string mSource;  // --source: the loopback address the clients' sockets are bound to
    std::unique_ptr<ClientRun> mRun;
    std::unique_ptr<LockStepClients> mChild;
    std::string mError;
};

class PlayServer final : public ServerConsole {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    explicit PlayServer(const PlayOptions& options);
    explicit PlayServer(std::function<void(const std::filesystem::path&)> prepare = {});
    ~PlayServer();
    PlayServer(const PlayServer&) = delete;
    PlayServer& operator=(const PlayServer&) = delete;

    // The server hosts its game (why not is in out() and err()).
    bool started() const { return mGameServer != nullptr; }
    int port() const { return mPort; }
    // The copy of the sample the server runs in (its current folder while it lives).
    const std::filesystem::path& dir() const { return mDir; }
    const vosk::zarn::Clock& clock() const;
    // The clock's time, in seconds and as the clients read it.
    double seconds() const;
    TimePoint now() const;
    vosk::qv::Setup& setup() { return *mSetup; }
    vosk::qv::GameServer* gameServer() const { return mGameServer; }

    // One frame of the server, its clients acting within it when their time comes, and a pass of
    // every client after it; false once the server's loop has ended.
    bool step();
    // Frames for the simulated seconds.
    void run(double seconds);
    // Frames until the condition holds (asked after each) or the simulated seconds are over;
    // whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds);

    // Typed on the server's standard input, read at its next frame.
    void send(const std::string& text) override;
    // What the server wrote on its channels and its console's answers, since the start.
    const std::string& out() const override;
    // Frames until out() holds the text `count` times (or the server ended), at most `seconds`
    // simulated seconds.
    bool waitForOutput(const std::string& text, int count = 1, int seconds = 60) override;
    // The debug messages the program writes on standard error.
    std::string err() const { return mErrors.str(); }
    // Frames until the server's loop ends (as after "quit"), and the end of the program: its exit
    // status as the program's (0 after a stop that saved the admin settings; a restart ends the
    // run as a stop does), or -1 when the loop went on for the simulated seconds.
    int waitForExit(int seconds = 60);
    bool exited() const { return mExited; }
    // The server restarted itself (a map change, a next level): the harness caught the restart
    // once the engine had shut down for it, which ends the run as "quit" does; the level the new
    // run would start on (the saved map list's current level) and its arguments after the program.
    bool restarted() const { return mRestarted; }
    const std::string& restartLevel() const { return mRestartLevel; }
    const std::vector<std::string>& restartArguments() const { return mRestartArguments; }

    // Clients with korrin_testclient's options (without --port: this server's); they start at the
    // next frame and stay until stopped (or for the options' --seconds). They live as long as the
    // harness.
    PlayClients& join(const std::string& options);
    // Clients that stay their --seconds (10 by default) once joined: frames until their stay is
    // over (at most the simulated seconds), and their report.
    std::string runClients(const std::string& options, double seconds = 300);
    // Runs clients of the caller's own (the soak program's): their engine lines are not the server's.
    void asClients(const std::function<void()>& pass);

private:
    PlayClients& join(const std::string& options, double stay);

public:
private:
    friend class PlayClients;
    class SteppedClock;
    void start(const PlayOptions& options);
    void shutDown();
    void takeOutput() const;
    void pollClients();
    // The clock time (nanoseconds) at which a running client has something due next.
    int64_t nextWake() const;

    std::filesystem::path mWork, mDir, mFolder;
    int mPort = -1;
    std::unique_ptr<SteppedClock> mClock;
    std::unique_ptr<vosk::qv::Setup> mSetup;
    vosk::qv::GameServer* mGameServer = nullptr;
    bool mExited = false, mShutDown = false, mKeepOutput = true, mRestarted = false;
    int mExitStatus = -1;
    std::string mRestartLevel;
    std::vector<std::string> mRestartArguments;
    std::ostream* mEcho = nullptr;
    mutable std::ostringstream mChannels;
    std::ostringstream mClientChannels, mErrors;
    mutable std::string mOut;
    int mInput = -1, mSavedInput = -1;
    std::vector<std::unique_ptr<PlayClients>> mClients;
    bool mPolling = false;
    bool mOwnSockets = false;  // the socket manager is the harness's
};

}  // namespace korrin_test
