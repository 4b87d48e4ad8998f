#include "PlayServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>

#include "AI/Module/AIMain.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/SelfRestart.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "QVSpawnSystem/TrueRandom/TrueRandom.h"
#include "support/SampleCopy.h"
#include "Server/ModuleTable.h"
#include "support/TestPaths.h"

extern char** environ;

namespace fs = std::filesystem;

namespace korrin_test {

namespace {

// The clock the AI's frame budgets read: the harness's, which stands still within a frame.
const vosk::zarn::Clock* gAIClock = nullptr;
double aiSeconds() { return gAIClock != nullptr ? gAIClock->seconds() : 0.0; }

constexpr int64_t kNoWake = std::numeric_limits<int64_t>::max();

// Thrown in the new run's place when the server restarts itself.
struct CaughtRestart {
    std::vector<std::string> arguments;
};

using SentDatagram = std::function<void(const vosk::network::ISocket::Address&, const unsigned char*, int)>;

// The game socket that shows what it sends: still a UDP socket, which the socket manager's wait
// watches.
class ShownSocket final : public vosk::network::UDPSocket {
public:
    explicit ShownSocket(const SentDatagram& shown) : mShown(shown) {}
    bool send(const unsigned char* data, int length) override {
        mShown(getPeerAddress(), data, length);
        return UDPSocket::send(data, length);
    }

private:
    const SentDatagram& mShown;
};

// The socket wait of the harness's path of the real clock: (sockets, seconds) -> readable sockets.
using SocketWait = std::function<int(std::vector<vosk::network::ISocket*>&, float)>;

// The socket manager of the harness: its listening sockets (the server's game socket) show what
// they send, when asked, and its socket waits are the harness's, when given. The clients' sockets
// made while a source is set are bound to that loopback address (korrin_testclient's --source).
class HarnessSocketManager final : public vosk::network::SocketManager {
public:
    HarnessSocketManager(SentDatagram shown, SocketWait wait) : mShown(std::move(shown)), mWait(std::move(wait)) {}
    vosk::network::ISocket* connect(const std::string& address, bool blocking) override {
        return mSource.empty() ? SocketManager::connect(address, blocking) : connectFrom(mSource, address);
    }
    // The address the sockets made from now on are bound to (empty: the system's choice).
    void setSource(const std::string& source) { mSource = source; }
    vosk::network::ISocket* listen(const std::string& address, bool blocking) override {
        if (!mShown) return SocketManager::listen(address, blocking);
        auto* socket = new ShownSocket(mShown);
        if (!socket->listen(address, blocking)) {
            delete socket;
            return nullptr;
        }
        return socket;
    }
    int sleep(std::vector<vosk::network::ISocket*>& sockets, float seconds) override {
        return mWait ? mWait(sockets, seconds) : SocketManager::sleep(sockets, seconds);
    }
    // How many of the sockets are readable now (the system's wait of no time).
    int look(std::vector<vosk::network::ISocket*>& sockets) { return SocketManager::sleep(sockets, 0.0f); }

private:
    SentDatagram mShown;
    SocketWait mWait;
    std::string mSource;
};

}  // namespace

// The one manual clock of the server and its clients. While a frame runs, a wait that reaches the
// time a client has something due stops there for the clients' pass, then goes on to its end.
// On the path of the real clock (PlayOptions::socketWaits) the clock says it passes by itself, and
// the server's socket waits move it the same way, each ending at the first client's pass after
// which one of its sockets is readable.
class PlayServer::SteppedClock final : public vosk::zarn::Clock {
public:
    explicit SteppedClock(PlayServer& owner) : mOwner(owner) {}
    int64_t nanoseconds() const override { return mTime.nanoseconds(); }
    bool passesByItself() const override { return mPasses; }
    void pass(double seconds) const override {
        waitFor([] { return 0; }, seconds);
    }
    // Moves the time on until `readable` gives more than 0 (asked first, then after each of the
    // clients' passes) or the seconds are over; its last answer.
    int waitFor(const std::function<int()>& readable, double seconds) const {
        const int ready = readable();
        if (ready > 0 || !(seconds > 0)) return ready;
        const int64_t end = mTime.nanoseconds() + static_cast<int64_t>(std::ceil(seconds * 1e9));
        while (mArmed) {
            const int64_t now = mTime.nanoseconds();
            // A client due now (or late) acts at the next millisecond: the time always moves.
            const int64_t wake = std::max(mOwner.nextWake(), now + 1000000);
            if (wake > end) break;
            mTime.advanceNanoseconds(wake - now);
            mOwner.pollClients();
            if (const int r = readable(); r > 0) return r;
        }
        mTime.advanceNanoseconds(end - mTime.nanoseconds());
        return readable();
    }
    void arm(bool on) { mArmed = on; }
    void setPasses(bool on) { mPasses = on; }

private:
    PlayServer& mOwner;
    vosk::zarn::ManualClock mTime;
    bool mArmed = false;
    bool mPasses = false;
};

// Clients in a korrin_testclient process of their own, in lock-step with the harness: it moves
// their clock to each time it gives them a pass and waits until they have done their work up to it
// (taken in what had come, sent what was due), so a datagram is always in its receiver's queue when
// the other side reads (loopback delivers it as it is sent) and the outcome is the same at any load.
class LockStepClients {
public:
    // Starts the process with the options and its clients at `ns`; error says why not.
    LockStepClients(const std::vector<std::string>& words, int64_t ns, std::string& error) {
        signal(SIGPIPE, SIG_IGN);  // a process that ended is seen in the answer it does not give
        int commands[2], answers[2];
        if (pipe2(commands, O_CLOEXEC) != 0) return;
        if (pipe2(answers, O_CLOEXEC) != 0) {
            close(commands[0]);
            close(commands[1]);
            return;
        }
        const std::string program = binaryPath(KORRIN_TESTCLIENT_FILE);
        std::vector<std::string> args = {program, "--lock-step"};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], 0);
        posix_spawn_file_actions_adddup2(&actions, answers[1], 1);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // not the server's sockets
        const int spawned = posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(commands[0]);
        close(answers[1]);
        mIn = commands[1];
        mOut = answers[0];
        if (spawned != 0) {
            mPid = -1;
            error = "cannot start " + program;
            return;
        }
        if (!command(std::to_string(ns)))
            error = "korrin_testclient ended before its clients started (its standard error says why)";
    }
    ~LockStepClients() {
        finish(mLast);
        if (mIn >= 0) close(mIn);
        if (mOut >= 0) close(mOut);
    }
    LockStepClients(const LockStepClients&) = delete;
    LockStepClients& operator=(const LockStepClients&) = delete;

    bool started() const { return mStarted; }
    bool over() const { return mOver; }
    int64_t nextWake() const { return mWake; }
    // Moves their clock to `ns` and gives them a pass there.
    void poll(int64_t ns) {
        if (!mOver) command(std::to_string(ns));
    }
    // Ends their stay at `ns`: their report, and what else the process wrote on standard output.
    std::string finish(int64_t ns) {
        if (mPid < 0) return mReport;
        const std::string stop = "stop " + std::to_string(ns) + "\n";
        (void)!write(mIn, stop.data(), stop.size());
        close(mIn);
        mIn = -1;
        for (char buffer[4096];;) {
            const ssize_t n = read(mOut, buffer, sizeof buffer);
            if (n <= 0) break;
            mBuffer.append(buffer, size_t(n));
        }
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
        mOver = true;
        mReport += mBuffer;
        mBuffer.clear();
        return mReport;
    }

private:
    // Writes the line and reads its answer; false once the process has ended.
    bool command(const std::string& line) {
        mLast = std::max<int64_t>(mLast, std::atoll(line.c_str()));
        const std::string text = line + "\n";
        if (mIn < 0 || write(mIn, text.data(), text.size()) != ssize_t(text.size())) return end();
        const std::string key = kLockStepAnswer;
        for (;;) {
            // Lines before the answer are the run's own: they go into the report.
            for (size_t eol = mBuffer.find('\n'); eol != std::string::npos; eol = mBuffer.find('\n')) {
                const std::string got = mBuffer.substr(0, eol);
                mBuffer.erase(0, eol + 1);
                if (got.rfind(key, 0) != 0) {
                    mReport += got + "\n";
                    continue;
                }
                mStarted = true;
                const std::string value = got.substr(key.size());
                if (value == "over")
                    mOver = true;
                else
                    mWake = std::atoll(value.c_str());
                return true;
            }
            char buffer[4096];
            const ssize_t n = read(mOut, buffer, sizeof buffer);
            if (n <= 0) return end();
            mBuffer.append(buffer, size_t(n));
        }
    }
    bool end() {
        mOver = true;
        return false;
    }

    pid_t mPid = -1;
    int mIn = -1, mOut = -1;
    std::string mBuffer, mReport;
    int64_t mWake = 0, mLast = 0;
    bool mStarted = false, mOver = false;
};

PlayClients::PlayClients(PlayServer& server, const std::string& options, double stay) : mServer(server) {
    std::vector<std::string> words = clientRunWords(options);
    // The options' own --seconds, which come after, take the place of the stay given here.
    words.insert(words.begin(), {"--port", std::to_string(server.port()), "--seconds", std::to_string(stay)});
    ClientRunOptions run;
    if (!parseClientRunOptions(words, run, mError)) {
        if (mError.empty()) mError = "korrin_testclient's options do not read: " + options;
        return;
    }
    if (run.processes > 1) {
        mError = "the play harness runs its clients in step with the server: --processes is not for it";
        return;
    }
    mSource = run.source;
    if (!run.content.empty()) {
        auto child = std::make_unique<LockStepClients>(words, server.clock().nanoseconds(), mError);
        if (child->started()) mChild = std::move(child);
        return;
    }
    run.join.clock = &server.clock();
    mRun = std::make_unique<ClientRun>(run, server.now());
}

PlayClients::~PlayClients() = default;

bool PlayClients::over() const {
    if (mChild != nullptr) return mChild->over();
    return mRun == nullptr || mRun->over();
}

void PlayClients::poll() {
    if (mChild != nullptr)
        mChild->poll(mServer.clock().nanoseconds());
    else if (mRun != nullptr && !mRun->over()) {
        // A client connects within its pass: from the run's address, when it has one.
        auto* sockets = dynamic_cast<HarnessSocketManager*>(vosk::zarn::io::socketManager);
        if (sockets != nullptr) sockets->setSource(mSource);
        mRun->poll(mServer.now());
        if (sockets != nullptr) sockets->setSource("");
    }
}

int64_t PlayClients::nextWake() const {
    if (mChild != nullptr) return mChild->over() ? kNoWake : mChild->nextWake();
    if (mRun == nullptr || mRun->over()) return kNoWake;
    std::vector<vosk::network::ISocket*> sockets;
    const auto wake = mRun->nextWake(mServer.now(), sockets).time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(wake).count();
}

std::string PlayClients::stop() {
    if (mChild != nullptr) return mChild->finish(mServer.clock().nanoseconds());
    if (mRun == nullptr) return std::string();
    std::string report;
    mServer.asClients([&] {
        mRun->stop();
        report = mRun->finish(mServer.now());
    });
    return report;
}

PlayServer::PlayServer(std::function<void(const fs::path&)> prepare) {
    PlayOptions options;
    options.prepare = std::move(prepare);
    start(options);
}

PlayServer::PlayServer(const PlayOptions& options) { start(options); }

void PlayServer::start(const PlayOptions& options) {
    mKeepOutput = options.keepOutput;
    mEcho = options.echo;
    mClock = std::make_unique<SteppedClock>(*this);
    // The modules register their classes and singletons once in a process.
    static bool used = false;
    if (used) {
        mOut = "the play harness starts one server in a process: a program of its cases runs each case alone\n";
        return;
    }
    used = true;
    char pattern[] = "/tmp/korrin-play-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    mWork = pattern;
    mDir = mWork / "game";
    const fs::path sample = options.sample.empty() ? fs::path(sourceDir()) / "sample" : options.sample;
    mPort = copySample(fs::absolute(sample), mDir);
    if (mPort <= 0) return;
    {
        std::ofstream settings(settingsFile(mDir), std::ios::binary | std::ios::app);
        if (options.port > 0) {
            mPort = options.port;
            settings << "\ngame.setServerPort " << mPort;
        }
        settings << "\ngame.setServerIP 127.0.0.1\n";
        if (options.maxPlayers > 0) settings << "game.serverMaxPlayers " << options.maxPlayers << "\n";
    }
    if (options.prepare) options.prepare(mDir);

    // The program's standard input, from which its console reads, is a pipe the harness writes.
    int fds[2];
    if (pipe(fds) != 0) return;
    mSavedInput = dup(0);
    dup2(fds[0], 0);
    close(fds[0]);
    mInput = fds[1];
    fcntl(mInput, F_SETFL, fcntl(mInput, F_GETFL) | O_NONBLOCK);

    mFolder = fs::current_path();
    fs::current_path(mDir);
    vosk::zarn::setChannelStream(&mChannels);
    gAIClock = mClock.get();
    vosk::qv::ai::AIMain::setClock(&aiSeconds);
    mSetup = std::make_unique<vosk::qv::Setup>(vosk::qv::moduleTable);
    // The program seeds the process's random numbers with the date, as it starts and when the
    // transport first draws one; the harness seeds them with the same number every time.
    vosk::TrueRandom::init();
    std::srand(options.seed);
    mSetup->setClock(*mClock);
    vosk::qv::setRestartInterception([](const std::vector<std::string>& arguments) { throw CaughtRestart{arguments}; });
    mSetup->mErrorStream = &mErrors;
    const bool engine = !mSetup->handleCommandLine("") && (mSetup->resetRestartState(), mSetup->initEngine());
    if (engine) {
        delete vosk::zarn::io::socketManager;
        SocketWait wait;
        if (options.socketWaits) {
            wait = [this](std::vector<vosk::network::ISocket*>& sockets, float seconds) {
                auto* manager = static_cast<HarnessSocketManager*>(vosk::zarn::io::socketManager);
                // The caller's wait comes as a float, whose rounding may leave a few nanoseconds of
                // it, less than the transport waits for: the wait covers them.
                return mClock->waitFor([&] { return manager->look(sockets); }, seconds + 1e-8);
            };
            mClock->setPasses(true);
            vosk::zarn::io::NetServer::setRealTimeReads(false);
        }
        vosk::zarn::io::socketManager = new HarnessSocketManager(options.sent, std::move(wait));
        mOwnSockets = true;
    }
    const bool started = engine && mSetup->initWorld();
    if (started) vosk::qv::runScript("korrin/Game/Startup.con");
    takeOutput();
    mGameServer = started ? dynamic_cast<vosk::qv::GameServer*>(vosk::qv::game.get()) : nullptr;
}

PlayServer::~PlayServer() {
    mClients.clear();  // they leave the server
    if (mSetup != nullptr && !mShutDown) shutDown();
    mSetup.reset();
    vosk::qv::setRestartInterception(nullptr);
    // The socket manager shows nothing more to a test that is over, and waits on no clock of its.
    if (mOwnSockets) vosk::zarn::io::setSocketManager();
    vosk::zarn::io::NetServer::setRealTimeReads(true);
    vosk::qv::ai::AIMain::setClock(nullptr);
    gAIClock = nullptr;
    vosk::zarn::setChannelStream(nullptr);
    if (mInput >= 0) close(mInput);
    if (mSavedInput >= 0) {
        dup2(mSavedInput, 0);
        close(mSavedInput);
    }
    if (!mFolder.empty()) fs::current_path(mFolder);
    std::error_code ignored;
    if (!mWork.empty()) fs::remove_all(mWork, ignored);
}

void PlayServer::shutDown() {
    mShutDown = true;
    if (mSetup->mWorldLoaded) mSetup->unloadWorld();
    mSetup->closeWorld();
    mExitStatus = mSetup->closeEngine(true) ? vosk::qv::kExitStopped : vosk::qv::kExitNotSaved;
    mGameServer = nullptr;
    takeOutput();
}

const vosk::zarn::Clock& PlayServer::clock() const { return *mClock; }

double PlayServer::seconds() const { return mClock->seconds(); }

PlayServer::TimePoint PlayServer::now() const { return TimePoint(std::chrono::nanoseconds(mClock->nanoseconds())); }

void PlayServer::takeOutput() const {
    const std::string text = mChannels.str();
    if (text.empty()) return;
    mChannels.str(std::string());
    if (mEcho != nullptr) *mEcho << text << std::flush;
    if (mKeepOutput) mOut += text;
}

int64_t PlayServer::nextWake() const {
    int64_t wake = kNoWake;
    for (const auto& clients : mClients) wake = std::min(wake, clients->nextWake());
    return wake;
}

void PlayServer::asClients(const std::function<void()>& pass) {
    takeOutput();
    vosk::zarn::setChannelStream(&mClientChannels);
    pass();
    vosk::zarn::setChannelStream(&mChannels);
    mClientChannels.str(std::string());
}

void PlayServer::pollClients() {
    if (mPolling || mShutDown) return;
    mPolling = true;
    asClients([&] {
        for (const auto& clients : mClients) clients->poll();
    });
    mPolling = false;
}

bool PlayServer::step() {
    if (mExited || mSetup == nullptr || !started()) return false;
    mClock->arm(true);
    bool goesOn = false;
    try {
        goesOn = mSetup->mainLoop();
    } catch (const CaughtRestart& restart) {
        // The engine has shut down for the new run: the run is over.
        mClock->arm(false);
        takeOutput();
        mRestarted = mExited = mShutDown = true;
        mExitStatus = vosk::qv::kExitStopped;
        mGameServer = nullptr;
        mRestartArguments = restart.arguments;
        std::ifstream maps(mDir / "mods/KORRIN/Settings/maplist.con");
        const std::string key = "game.setCurrentLevel ";
        for (std::string line; std::getline(maps, line);)
            if (line.rfind(key, 0) == 0) mRestartLevel = line.substr(key.size());
        return false;
    }
    mClock->arm(false);
    takeOutput();
    if (!goesOn) {
        mExited = true;
        shutDown();
        return false;
    }
    pollClients();
    return true;
}

void PlayServer::run(double seconds) {
    const double end = this->seconds() + seconds;
    while (this->seconds() < end && step()) {
    }
}

bool PlayServer::runUntil(const std::function<bool()>& done, double seconds) {
    const double end = this->seconds() + seconds;
    while (!done()) {
        if (this->seconds() >= end || !step()) return done();
    }
    return true;
}

void PlayServer::send(const std::string& text) {
    if (mInput >= 0) (void)!write(mInput, text.data(), text.size());
}

const std::string& PlayServer::out() const {
    takeOutput();
    return mOut;
}

bool PlayServer::waitForOutput(const std::string& text, int count, int seconds) {
    int found = 0;
    size_t from = 0;  // every place before it has been looked at
    const double end = this->seconds() + seconds;
    for (;;) {
        const std::string& o = out();
        for (size_t at = o.find(text, from); at != std::string::npos; at = o.find(text, at + 1)) {
            ++found;
            from = at + 1;
        }
        if (o.size() >= text.size()) from = std::max(from, o.size() - text.size() + 1);
        if (found >= count) return true;
        if (this->seconds() >= end || !step()) return false;
    }
}

int PlayServer::waitForExit(int seconds) {
    const double end = this->seconds() + seconds;
    while (!mExited && this->seconds() < end) step();
    return mExited ? mExitStatus : -1;
}

PlayClients& PlayServer::join(const std::string& options) { return join(options, 86400.0); }

PlayClients& PlayServer::join(const std::string& options, double stay) {
    // What their start writes (their connections' first lines) is theirs, not the server's.
    PlayClients* clients = nullptr;
    asClients([&] { clients = new PlayClients(*this, options, stay); });
    mClients.push_back(std::unique_ptr<PlayClients>(clients));
    return *mClients.back();
}

std::string PlayServer::runClients(const std::string& options, double seconds) {
    PlayClients& clients = join(options, 10.0);
    if (!clients.started()) return clients.error();
    runUntil([&] { return clients.over(); }, seconds);
    return clients.stop();
}

}  // namespace korrin_test
