#pragma once
// The remote console server: a TCP listener that logs clients in after a random challenge and
// exchanges length-prefixed batches of strings with named services. Everything runs inside
// Server::run on the main thread over non-blocking sockets.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/LineLimit.h"
#include "Engine/Core/PeerLineBudget.h"
#include "Engine/Core/StringUtils.h"

namespace vosk::zarn::io {

class ServerService;
class Server;

class ServerConnection {
public:
    static constexpr int ChallengeSize = 10;
    static constexpr uint32_t MaxLoginFieldLength = 32;
    static constexpr uint32_t MaxRequestStrings = 1024;
    static constexpr uint32_t MaxRequestStringLength = 64 * 1024;
    static constexpr size_t MaxRequestBytes = 1024 * 1024;
    static constexpr size_t ReceiveBufferSize = 4096;

    enum Step {
        StepSendChallenge,
        StepReadNameLength,
        StepReadName,
        StepReadPasswordLength,
        StepReadPassword,
        StepReadCount,
        StepReadStringLength,
        StepReadString,
        StepDispatch,
        StepCollect,
        StepSend,
    };

    ServerConnection(Server* owner, int socket, const std::string& userName, const std::string& password);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Advances through as many steps as the socket allows.
    bool run();
    // Closes the socket; the server deletes the connection at the end of its poll.
    void close();
    bool authenticateUser() const;

    bool isClosed() const { return mClosed; }
    bool isLoggedIn() const { return mLoggedIn; }
    // Monotonic seconds at creation.
    double getCreationTime() const { return mCreated; }
    Step getStep() const { return mStep; }
    int getSocket() const { return mSocket; }
    const std::string& getReceivedUserName() const { return mReceivedUserName; }
    const unsigned char* getChallenge() const { return mChallenge; }
    // The peer's IPv4 address in network byte order (0 when unknown).
    void setPeerAddress(uint32_t address) { mPeerAddress = address; }
    // Whether the line of the client's arrival was written (Written) or left out (LeftOut) by the
    // accept step; the user name it announces belongs to it, and is written or left out with it.
    // A connection adopted otherwise (None) has its name line weighed on its own.
    enum class Arrival { None, Written, LeftOut };
    void setArrival(Arrival arrival) { mArrival = arrival; }
    uint32_t getPeerAddress() const { return mPeerAddress; }

private:
    enum class Io { Done, WouldBlock, Closed };

    // Reads until mPending holds `size` bytes. Closed means the connection was closed (end of
    // stream or a failure, reported with `failure`, a format with one %d for the error number
    // when `withErrno` is set).
    Io readPending(size_t size, const char* failure, bool withErrno);
    // Writes the rest of the send buffer.
    Io flush();
    bool stepSendChallenge();
    bool stepReadLength(uint32_t& length, const char* what);
    bool stepReadField(uint32_t length, std::string& text);
    bool stepReadPassword();
    bool stepReadCount();
    bool stepReadStringLength();
    bool stepReadString();
    void stepDispatch();
    void stepCollect(bool fromDispatch);
    void queueString(const std::string& s);
    void queueUint32(uint32_t value);
    std::string unscramble(const std::string& bytes) const;
    // Writes the result byte of a refused login (a write that would block is not retried).
    void refuseLogin();
    // Whether a line about this client may be written: always once it has logged in; before, only
    // within the budgets of lines about strangers (Server::mayLogAbout), `leftOut` then telling
    // what they left out.
    bool mayLog(std::string& leftOut) const;
    // The line of the user name the client announced.
    void logUserName();

    Server* mOwner;
    bool mClosed = false;
    bool mLoggedIn = false;
    Arrival mArrival = Arrival::None;
    double mCreated = 0;
    Step mStep = StepSendChallenge;
    Step mAfterSend = StepReadCount;
    int mSocket;
    uint32_t mPeerAddress = 0;

    std::string mPending;    // bytes of the field being read
    std::string mReadAhead;  // bytes received beyond the field being read, from mReadAheadPos on
    size_t mReadAheadPos = 0;
    uint32_t mStringCount = 0;
    uint32_t mStringLength = 0;
    uint32_t mUserNameLength = 0;
    uint32_t mPasswordLength = 0;
    size_t mRequestBytes = 0;
    std::list<std::string> mIncoming;
    std::list<std::string> mOutgoing;
    std::vector<unsigned char> mSendBuffer;
    size_t mWritten = 0;

    std::string mUserName;
    std::string mPassword;
    std::string mReceivedUserName;
    std::string mReceivedPassword;
    unsigned char mChallenge[ChallengeSize] = {};
};

// Lines about one peer address: at most `burst` within `window` seconds; the first line allowed
// after some were left out tells how many.
class PeerLogLimit {
public:
    PeerLogLimit(int burst, double windowSeconds) : mBurst(burst), mWindow(windowSeconds) {}
    // True when a line about the address may be written now; `suppressed` receives the number
    // of lines left out since the last one written.
    bool allow(uint32_t address, double now, int& suppressed);
    // A line about the address left out without being asked for (it belongs to one left out).
    void leaveOut(uint32_t address);

private:
    int mBurst;
    double mWindow;
    std::map<uint32_t, zarn::LineLimit> mEntries;
};

class Server {
public:
    static constexpr int ListenBacklog = 128;
    static constexpr int MaxAcceptsPerPoll = 32;
    // Connections not yet logged in that one address may hold; past that, a new one from it
    // closes that address's oldest one once it has waited PendingGraceSeconds, and is turned
    // away before.
    static constexpr int MaxPendingPerAddress = 4;
    static constexpr double PendingGraceSeconds = 1.0;

    // The deadlines (login, pending grace, failed-login window, log pace) follow the clock.
    Server(int port, const std::string& userName, const std::string& password, const Clock& clock = monotonicClock());
    double now() const { return mClock->seconds(); }
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Enters the service under its name, replacing (not deleting) one of the same name.
    void addService(ServerService* service);
    ServerService* getService(const std::string& name) const;
    const std::map<std::string, ServerService*>& getServices() const { return mServices; }

    // One poll: set up the listener if needed, accept at most one client, run every
    // connection, update every service, drop closed connections. False while the listener
    // cannot be set up.
    bool run();

    // The address the listener binds to, IPv4 dotted form; empty (the default) is any address.
    void setListenAddress(const std::string& address) { mListenAddress = address; }
    // Ended by a command that one of its connections sent: that answer still goes out, but no
    // connection reads a request after it (the server is closed at the end of its run).
    void end() { mEnded = true; }
    bool ended() const { return mEnded; }
    // The bound TCP port (useful when port 0 asked the system for a free one), or -1.
    int getListeningPort() const;
    bool isListening() const { return mListening; }
    // Listening and able to accept: false before the set-up and when binding the port failed.
    bool isAccepting() const { return mSocket >= 0; }
    size_t getConnectionCount() const { return mConnections.size(); }
    const std::list<ServerConnection*>& getConnections() const { return mConnections; }

    // Failed logins allowed from one address within the window before further connections from
    // it are turned away until the window has passed; a password that arrives meanwhile is not
    // compared, and a login with it is refused.
    void setLoginLimit(int failures, double windowSeconds);
    void noteLoginFailure(uint32_t address);
    bool isAddressLocked(uint32_t address);

    // At most maxConnections clients at once, and a client that has not logged in within
    // loginSeconds is closed. When all places are taken, a new client takes the place of the
    // oldest client not logged in of the address that holds the most such clients; when every
    // client has logged in, new ones wait to be accepted.
    void setConnectionLimits(int maxConnections, double loginSeconds);

    // Whether a line about a client of this address that has not logged in may be written now
    // (its connection, what it announced, refusals, its end): within the address's budget and
    // then the one that the lines about all peers share (zarn::PeerLineBudget); the written line then
    // tells how many of the address's were left out. The lines of failed logins are bounded for
    // each address by the lock (setLoginLimit) and pass the shared budget only.
    bool mayLogAbout(uint32_t address, std::string& leftOut);
    // Whether a line about a client not logged in that is bounded for its address otherwise (a
    // failed login, the lock) may be written now: within the shared budget only.
    bool mayLogShared();
    // A line about a client of the address that is left out with the line it belongs to: counted
    // with the address's others.
    void leaveOutAbout(uint32_t address) { mPeerLog.leaveOut(address); }

    // Takes an already connected socket as a new client (used by the accept step and by tools
    // that feed a connection without a listener).
    ServerConnection* adoptSocket(int socket, uint32_t peerAddress);

private:
    void setConnectionCounts();
    void expireFailures(double now);
    // Accepts one waiting client; false when none is waiting or no place can be made for it.
    bool acceptOne();
    // Makes room for a new client of an address at its cap of clients not logged in (its oldest
    // gives way once it has had its grace); false while none has.
    bool makeRoomForAddress(uint32_t address, double now);
    // Makes room for a new client when every place is taken (the oldest client not logged in of
    // the address with the most gives way, one that has had its grace while any has); false when
    // every client has logged in.
    bool makeRoomFor(double now);
    int pendingFrom(uint32_t address) const;

    const Clock* mClock;
    int mPort;
    bool mListening = false;
    bool mEnded = false;
    bool mWarnedEmptyPassword = false;
    int mSocket = -1;
    std::string mListenAddress;
    std::map<std::string, ServerService*> mServices;
    std::list<ServerConnection*> mConnections;
    std::string mUserName;
    std::string mPassword;
    int mMaxConnections = 32;
    double mLoginSeconds = 10.0;
    PeerLogLimit mPeerLog{10, 10.0};
    // The budget shared by the lines about all peers: the program's, else the server's own.
    zarn::PeerLineBudget mOwnPeerLines;
    zarn::PeerLineBudget* mPeerLines =
        zarn::PeerLineBudget::program() ? zarn::PeerLineBudget::program() : &mOwnPeerLines;
    int mMaxLoginFailures = 5;
    double mLoginWindow = 60.0;
    std::map<uint32_t, std::deque<double>> mLoginFailures;
};

using vosk::zarn::escapeForLog;

}  // namespace vosk::zarn::io
