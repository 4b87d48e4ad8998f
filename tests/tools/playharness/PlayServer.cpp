#include "PlayServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>

#include "AI/AIMain.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/ConsoleAccess.h"
#include "RERiruVodOrez/Game.h"
#include "RERiruVodOrez/Setup.h"
#include "QVSpawnSystem/TrueRandom.h"
#include "SampleCopy.h"
#include "Server/ModuleTable.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace korrin_test {

namespace {

// The clock the AI's frame budgets read: the harness's, which stands still within a frame.
const vosk::zarn::Clock* gAIClock = nullptr;
double aiSeconds() { return gAIClock != nullptr ? gAIClock->seconds() : 0.0; }

constexpr int64_t kNoWake = std::numeric_limits<int64_t>::max();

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

// The socket manager whose listening sockets (the server's game socket) show what they send.
class ShowingSocketManager final : public vosk::network::SocketManager {
public:
    explicit ShowingSocketManager(SentDatagram shown) : mShown(std::move(shown)) {}
    vosk::network::ISocket* listen(const std::string& address, bool blocking) override {
        auto* socket = new ShownSocket(mShown);
        if (!socket->listen(address, blocking)) {
            delete socket;
            return nullptr;
        }
        return socket;
    }

private:
    SentDatagram mShown;
};

}  // namespace

// The one manual clock of the server and its clients. While a frame runs, a wait that reaches the
// time a client has something due stops there for the clients' pass, then goes on to its end.
class PlayServer::SteppedClock final : public vosk::zarn::Clock {
public:
    explicit SteppedClock(PlayServer& owner) : mOwner(owner) {}
    int64_t nanoseconds() const override { return mTime.nanoseconds(); }
    bool passesByItself() const override { return false; }
    void pass(double seconds) const override {
        if (!(seconds > 0)) return;
        const int64_t end = mTime.nanoseconds() + static_cast<int64_t>(std::ceil(seconds * 1e9));
        while (mArmed) {
            const int64_t now = mTime.nanoseconds();
            // A client due now (or late) acts at the next millisecond: the time always moves.
            const int64_t wake = std::max(mOwner.nextWake(), now + 1000000);
            if (wake > end) break;
            mTime.advanceNanoseconds(wake - now);
            mOwner.pollClients();
        }
        mTime.advanceNanoseconds(end - mTime.nanoseconds());
    }
    void arm(bool on) { mArmed = on; }

private:
    PlayServer& mOwner;
    vosk::zarn::ManualClock mTime;
    bool mArmed = false;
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
    if (!run.content.empty()) {
        // A soldier world of the clients' own would be a second world in the server's process.
        mError = "--content: the clients of the play harness read no soldier state";
        return;
    }
    run.join.clock = &server.clock();
    mRun = std::make_unique<ClientRun>(run, server.now());
}

std::string PlayClients::stop() {
    if (mRun == nullptr) return std::string();
    mRun->stop();
    return mRun->finish(mServer.now());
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
    mSetup->mErrorStream = &mErrors;
    const bool engine = !mSetup->handleCommandLine("") && (mSetup->resetRestartState(), mSetup->initEngine());
    if (engine && options.sent) {
        delete vosk::zarn::io::socketManager;
        vosk::zarn::io::socketManager = new ShowingSocketManager(options.sent);
        mShowsSent = true;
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
    // The socket manager shows nothing more to a test that is over.
    if (mShowsSent) vosk::zarn::io::setSocketManager();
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
    mSetup->closeEngine(true);
    mGameServer = nullptr;
    takeOutput();
}

const vosk::zarn::Clock& PlayServer::clock() const { return *mClock; }

double PlayServer::seconds() const { return mClock->seconds(); }

PlayServer::TimePoint PlayServer::now() const {
    return TimePoint(std::chrono::nanoseconds(mClock->nanoseconds()));
}

void PlayServer::takeOutput() const {
    const std::string text = mChannels.str();
    if (text.empty()) return;
    mChannels.str(std::string());
    if (mEcho != nullptr) *mEcho << text << std::flush;
    if (mKeepOutput) mOut += text;
}

int64_t PlayServer::nextWake() const {
    int64_t wake = kNoWake;
    std::vector<vosk::network::ISocket*> sockets;
    for (const auto& clients : mClients)
        if (clients->mRun != nullptr && !clients->mRun->over())
            wake = std::min<int64_t>(
                wake, std::chrono::duration_cast<std::chrono::nanoseconds>(
                          clients->mRun->nextWake(now(), sockets).time_since_epoch())
                          .count());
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
        for (const auto& clients : mClients)
            if (clients->mRun != nullptr && !clients->mRun->over()) clients->mRun->poll(now());
    });
    mPolling = false;
}

bool PlayServer::step() {
    if (mExited || mSetup == nullptr || !started()) return false;
    mClock->arm(true);
    const bool goesOn = mSetup->mainLoop();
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
    return mExited ? 1 : -1;
}

PlayClients& PlayServer::join(const std::string& options) { return join(options, 86400.0); }

PlayClients& PlayServer::join(const std::string& options, double stay) {
    mClients.push_back(std::unique_ptr<PlayClients>(new PlayClients(*this, options, stay)));
    return *mClients.back();
}

std::string PlayServer::runClients(const std::string& options, double seconds) {
    PlayClients& clients = join(options, 10.0);
    if (!clients.started()) return clients.error();
    runUntil([&] { return clients.over(); }, seconds);
    return clients.stop();
}

}  // namespace korrin_test
