#include "engine/console/RemoteConsole.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Secrets.h"
#include "engine/console/ServerService.h"

namespace vosk::zarn::io {

namespace {

bool setNonBlocking(int socket) {
    int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The server executes itself again to restart; its sockets must not outlive that.
void setCloseOnExec(int socket) {
    int flags = fcntl(socket, F_GETFD, 0);
    if (flags >= 0) fcntl(socket, F_SETFD, flags | FD_CLOEXEC);
}

std::string dottedAddress(uint32_t networkOrder) {
    in_addr a{};
    a.s_addr = networkOrder;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof(text));
    return text;
}

uint32_t readUint32(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string cutAtZero(const std::string& bytes) {
    size_t zero = bytes.find('\0');
    return zero == std::string::npos ? bytes : bytes.substr(0, zero);
}

}  // namespace

// ---- ServerConnection ----------------------------------------------------------------------

ServerConnection::ServerConnection(Server* owner, int socket, const std::string& userName, const std::string& password)
    : mOwner(owner), mCreated(owner != nullptr ? owner->now() : monotonicClock().seconds()), mSocket(socket),
      mUserName(userName), mPassword(password) {}

ServerConnection::~ServerConnection() {
    // close() has normally run already; a connection deleted without it still frees its socket.
    if (!mClosed && mSocket >= 0) ::close(mSocket);
}

void ServerConnection::close() {
    if (mClosed) return;
    if (mSocket >= 0) ::close(mSocket);
    mSocket = -1;
    mClosed = true;
    mReceivedPassword.clear();
    mReadAhead.clear();
    mReadAheadPos = 0;
    std::string leftOut;
    if (mayLog(leftOut)) streamWarning() << "ServerConnection" << leftOut;
}

void ServerConnection::logUserName() {
    std::string leftOut;
    // The name belongs to the arrival: written with its line (then within the shared budget only),
    // left out with it; a connection adopted without an arrival line weighs it as any other.
    const bool written = mArrival == Arrival::Written   ? mOwner->mayLogShared()
                         : mArrival == Arrival::LeftOut ? false
                                                        : mayLog(leftOut);
    if (written)
        streamWarning() << "remote conn user " << escapeForLog(mReceivedUserName) << leftOut;
    else if (mArrival == Arrival::LeftOut)
        mOwner->leaveOutAbout(mPeerAddress);
}

bool ServerConnection::mayLog(std::string& leftOut) const {
    leftOut.clear();
    // A client that never logged in is anyone who reached the port: its lines are rate-limited.
    return mLoggedIn || mOwner->mayLogAbout(mPeerAddress, leftOut);
}

bool ServerConnection::authenticateUser() const {
    bool nameOk = zarn::sameSecret(mReceivedUserName, mUserName);
    bool passwordOk = zarn::sameSecret(mReceivedPassword, mPassword);
    return nameOk & passwordOk;
}

std::string ServerConnection::unscramble(const std::string& bytes) const {
    std::string text(bytes);
    for (size_t i = 0; i < text.size(); ++i) text[i] = char(text[i] ^ char(mChallenge[i % ChallengeSize]));
    return cutAtZero(text);
}

ServerConnection::Io ServerConnection::readPending(size_t size, const char* failure, bool withErrno) {
    unsigned char buffer[ReceiveBufferSize];
    while (mPending.size() < size) {
        // Bytes read ahead serve the field first: one system call takes what the peer has sent,
        // not one per field.
        if (mReadAheadPos < mReadAhead.size()) {
            size_t take = std::min(size - mPending.size(), mReadAhead.size() - mReadAheadPos);
            mPending.append(mReadAhead, mReadAheadPos, take);
            mReadAheadPos += take;
            continue;
        }
        mReadAhead.clear();
        mReadAheadPos = 0;
        ssize_t n = ::recv(mSocket, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n > 0) {
            mReadAhead.assign(reinterpret_cast<const char*>(buffer), size_t(n));
            continue;
        }
        if (n == 0) {  // the peer closed its side
            close();
            return Io::Closed;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Io::WouldBlock;
        const int error = errno;
        if (std::string leftOut; mayLog(leftOut)) {
            const std::string text = withErrno ? formatString(failure, error) : std::string(failure);
            formatWarning("%s%s", text.c_str(), leftOut.c_str());
        }
        close();
        return Io::Closed;
    }
    return Io::Done;
}

ServerConnection::Io ServerConnection::flush() {
    while (mWritten < mSendBuffer.size()) {
        ssize_t n =
            ::send(mSocket, mSendBuffer.data() + mWritten, mSendBuffer.size() - mWritten, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            mWritten += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Io::WouldBlock;
        return Io::Closed;
    }
    mSendBuffer.clear();  // keeps its storage for the next batch
    mWritten = 0;
    return Io::Done;
}

void ServerConnection::queueUint32(uint32_t value) {
    for (int i = 0; i < 4; ++i) mSendBuffer.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void ServerConnection::queueString(const std::string& s) {
    queueUint32(uint32_t(s.size() + 1));
    mSendBuffer.insert(mSendBuffer.end(), s.begin(), s.end());
    mSendBuffer.push_back(0);
}

bool ServerConnection::stepSendChallenge() {
    // Values 0 to 254 only: bytes of 255 are drawn again.
    int have = 0;
    while (have < ChallengeSize) {
        unsigned char pool[32];
        if (!zarn::fillSecureRandom(pool, sizeof(pool))) {
            formatError("No random bytes for the remote console challenge %d", errno);
            close();
            return false;
        }
        for (unsigned char b : pool)
            if (b != 255 && have < ChallengeSize) mChallenge[have++] = b;
    }
    mSendBuffer.clear();
    mSendBuffer.insert(mSendBuffer.end(), mChallenge, mChallenge + ChallengeSize);
    mWritten = 0;
    mAfterSend = StepReadNameLength;
    mStep = StepSend;
    return true;
}

bool ServerConnection::stepReadLength(uint32_t& length, const char* what) {
    Io r = readPending(4, "Failed to receive from socket", false);
    if (r != Io::Done) return false;
    length = readUint32(mPending);
    mPending.clear();
    if (length > MaxLoginFieldLength) {
        if (std::string leftOut; mayLog(leftOut))
            formatWarning("Remote console login refused: a %s of %u bytes was announced, at most %u are allowed%s",
                          what, length, MaxLoginFieldLength, leftOut.c_str());
        close();
        return false;
    }
    mStep = mStep == StepReadNameLength ? StepReadName : StepReadPassword;
    return true;
}

bool ServerConnection::stepReadField(uint32_t length, std::string& text) {
    if (readPending(length, "Failed to receive from socket %d", true) != Io::Done) return false;
    text = unscramble(mPending);
    mPending.clear();
    return true;
}

void ServerConnection::refuseLogin() {
    unsigned char refused = 0;
    ssize_t n = ::send(mSocket, &refused, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    const int error = errno;
    std::string leftOut;
    if (n < 0 && error != EAGAIN && error != EWOULDBLOCK && mayLog(leftOut))
        formatWarning("Failed writing on stream socket %d%s", error, leftOut.c_str());
}

bool ServerConnection::stepReadPassword() {
    if (!stepReadField(mPasswordLength, mReceivedPassword)) return false;
    // The lock is weighed when the password comes, not only when the connection came: passwords
    // sent together on many connections count one after another, and once the address is locked
    // none of them is compared, the right one neither.
    if (mOwner->isAddressLocked(mPeerAddress)) {
        mReceivedPassword.clear();
        refuseLogin();
        std::string leftOut;
        if (mOwner->mayLogAbout(mPeerAddress, leftOut))
            streamWarning() << "Remote console login from " << dottedAddress(mPeerAddress)
                            << " refused unread after too many failed logins" << leftOut;
        close();
        return false;
    }
    bool accepted = authenticateUser();
    mReceivedPassword.clear();
    if (!accepted) {
        refuseLogin();
        // The lock bounds these lines for each address (a few a minute), the shared budget all of them.
        if (mOwner->mayLogShared()) streamWarning() << "Remoteconn auth failed";
        mOwner->noteLoginFailure(mPeerAddress);
        close();
        return false;
    }
    mLoggedIn = true;
    mSendBuffer.clear();
    mSendBuffer.push_back(1);
    mWritten = 0;
    mAfterSend = StepReadCount;
    mStep = StepSend;
    return true;
}

bool ServerConnection::stepReadCount() {
    if (mPending.empty()) mIncoming.clear();
    Io r = readPending(4, "Failed to receive from socket", false);
    if (r == Io::WouldBlock) {
        mStep = StepCollect;
        return false;
    }
    if (r == Io::Closed) return false;
    uint32_t count = readUint32(mPending);
    mPending.clear();
    if (count > MaxRequestStrings) {
        formatWarning("Remote console request of %u strings refused, at most %u are allowed; closing the connection",
                      count, MaxRequestStrings);
        close();
        return false;
    }
    mIncoming.clear();
    mStringCount = count;
    mRequestBytes = 0;
    mStep = StepReadStringLength;
    return true;
}

bool ServerConnection::stepReadStringLength() {
    if (mStringCount == 0) {
        mStep = StepDispatch;
        return true;
    }
    if (readPending(4, "Failed to receive from socket", false) != Io::Done) return false;
    uint32_t length = readUint32(mPending);
    mPending.clear();
    if (length > MaxRequestStringLength) {
        formatWarning(
            "Remote console request string of %u bytes refused: at most %u bytes per string are allowed; "
            "closing the connection",
            length, MaxRequestStringLength);
        close();
        return false;
    }
    if (mRequestBytes + length > MaxRequestBytes) {
        formatWarning(
            "Remote console request of more than %zu bytes refused: a string of %u bytes after %zu bytes "
            "would pass the limit of %zu bytes per request; closing the connection",
            MaxRequestBytes, length, mRequestBytes, MaxRequestBytes);
        close();
        return false;
    }
    mStringLength = length;
    mPending.reserve(length);
    mStep = StepReadString;
    return true;
}

bool ServerConnection::stepReadString() {
    if (readPending(mStringLength, "Failed to receive from socket %d", true) != Io::Done) return false;
    mIncoming.push_back(cutAtZero(mPending));
    mRequestBytes += mStringLength;
    mPending.clear();
    mPending.shrink_to_fit();
    --mStringCount;
    mStep = StepReadStringLength;
    return true;
}

void ServerConnection::stepDispatch() {
    std::string header;
    if (!mIncoming.empty()) {
        header = mIncoming.front();
        mIncoming.pop_front();
    }
    std::istringstream in(header);
    std::string name;
    int oneWayWord = 0;
    in >> name;
    bool oneWay = static_cast<bool>(in >> oneWayWord) && oneWayWord == 1;

    ServerService* service = mOwner->getService(name);
    mOutgoing.clear();
    if (service) {
        if (oneWay)
            service->handleMessage(mIncoming);
        else
            service->handleMessage(mIncoming, mOutgoing);
    }
    mIncoming.clear();
    if (oneWay) {
        mStep = StepReadCount;
        return;
    }
    stepCollect(true);
}

void ServerConnection::stepCollect(bool fromDispatch) {
    mStep = StepCollect;
    if (!fromDispatch) mOutgoing.clear();
    for (auto& [name, service] : mOwner->getServices()) service->getMessageToSend(mOutgoing);
    if (mOutgoing.empty()) {
        mStep = StepReadCount;
        return;
    }
    mSendBuffer.clear();
    mWritten = 0;
    queueUint32(uint32_t(mOutgoing.size()));
    for (const std::string& s : mOutgoing) queueString(s);
    mOutgoing.clear();
    mAfterSend = StepReadCount;
    mStep = StepSend;
}

bool ServerConnection::run() {
    while (!mClosed) {
        switch (mStep) {
            case StepSendChallenge:
                if (!stepSendChallenge()) return false;
                break;
            case StepReadNameLength:
                if (!stepReadLength(mUserNameLength, "user name")) return true;
                break;
            case StepReadName:
                if (!stepReadField(mUserNameLength, mReceivedUserName)) return true;
                logUserName();
                mStep = StepReadPasswordLength;
                return true;  // the password is read on the next call
            case StepReadPasswordLength:
                if (!stepReadLength(mPasswordLength, "password")) return true;
                break;
            case StepReadPassword:
                if (!stepReadPassword()) return true;
                break;
            case StepReadCount:
                if (!stepReadCount()) return true;
                break;
            case StepReadStringLength:
                if (!stepReadStringLength()) return true;
                break;
            case StepReadString:
                if (!stepReadString()) return true;
                break;
            case StepDispatch: stepDispatch(); break;
            case StepCollect: stepCollect(false); break;
            case StepSend: {
                Io r = flush();
                if (r == Io::WouldBlock) return true;
                if (r == Io::Closed) {
                    // A failed challenge is reported; a failed batch just ends the connection.
                    const int error = errno;
                    if (std::string leftOut; mAfterSend == StepReadNameLength && mayLog(leftOut))
                        formatWarning("Failed writing on stream socket %d%s", error, leftOut.c_str());
                    close();
                    return false;
                }
                mStep = mAfterSend;
                // Once the console was switched off, the answer that said so is the last.
                if (mOwner != nullptr && mOwner->ended()) return true;
                break;
            }
        }
    }
    return false;
}

// ---- Server --------------------------------------------------------------------------------

Server::Server(int port, const std::string& userName, const std::string& password, const Clock& clock)
    : mClock(&clock), mPort(port), mUserName(userName), mPassword(password) {}

Server::~Server() {
    for (ServerConnection* c : mConnections) {
        c->close();
        delete c;
    }
    mConnections.clear();
    if (mSocket >= 0) {
        ::shutdown(mSocket, SHUT_RDWR);
        if (::close(mSocket) != 0) streamWarning() << "error closing socket " << errno;
        streamWarning() << "Closing socket";
        mSocket = -1;
    }
    streamWarning() << "endServer";
}

void Server::addService(ServerService* service) {
    if (!service) return;
    mServices[service->getName()] = service;
    service->setConnectionCount(int(mConnections.size()));
}

ServerService* Server::getService(const std::string& name) const {
    auto it = mServices.find(name);
    return it == mServices.end() ? nullptr : it->second;
}

int Server::getListeningPort() const {
    if (mSocket < 0) return -1;
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    if (getsockname(mSocket, reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
    return ntohs(a.sin_port);
}

void Server::setConnectionCounts() {
    for (auto& [name, service] : mServices) service->setConnectionCount(int(mConnections.size()));
}

void Server::setConnectionLimits(int maxConnections, double loginSeconds) {
    mMaxConnections = maxConnections;
    mLoginSeconds = loginSeconds;
}

void Server::setLoginLimit(int failures, double windowSeconds) {
    mMaxLoginFailures = failures;
    mLoginWindow = windowSeconds;
}

void Server::expireFailures(double now) {
    for (auto it = mLoginFailures.begin(); it != mLoginFailures.end();) {
        auto& times = it->second;
        while (!times.empty() && now - times.front() >= mLoginWindow) times.pop_front();
        it = times.empty() ? mLoginFailures.erase(it) : std::next(it);
    }
}

void Server::noteLoginFailure(uint32_t address) {
    const double now = this->now();
    expireFailures(now);
    auto& times = mLoginFailures[address];
    times.push_back(now);
    // Once a window for each address; within the shared budget.
    if (int(times.size()) == mMaxLoginFailures && mayLogShared())
        streamWarning() << "Remote console: " << times.size() << " failed logins from " << dottedAddress(address)
                        << "; its connections are refused for " << mLoginWindow << " seconds";
    while (times.size() > size_t(std::max(mMaxLoginFailures, 1))) times.pop_front();
}

bool Server::isAddressLocked(uint32_t address) {
    expireFailures(now());
    auto it = mLoginFailures.find(address);
    return it != mLoginFailures.end() && int(it->second.size()) >= mMaxLoginFailures;
}

bool PeerLogLimit::allow(uint32_t address, double now, int& suppressed) {
    suppressed = 0;
    if (mEntries.size() > 4096) {  // forget addresses that have been quiet for a whole window
        for (auto it = mEntries.begin(); it != mEntries.end();)
            it = it->second.windowOver(now) && it->second.heldBack() == 0 ? mEntries.erase(it) : std::next(it);
    }
    zarn::LineLimit& limit = mEntries.try_emplace(address, mWindow).first->second;
    if (!limit.allow(now, mBurst)) return false;
    suppressed = limit.takeHeldBack();
    return true;
}

void PeerLogLimit::leaveOut(uint32_t address) { mEntries.try_emplace(address, mWindow).first->second.holdBack(1); }

bool Server::mayLogAbout(uint32_t address, std::string& leftOut) {
    int suppressed = 0;
    leftOut.clear();
    if (!mPeerLog.allow(address, now(), suppressed)) return false;
    // Then the budget of the lines about all addresses, which takes over the count of a line it holds back.
    if (!mayLogShared()) {
        mPeerLines->leaveOut(suppressed);
        return false;
    }
    if (suppressed > 0)
        leftOut = " (" + std::to_string(suppressed) + " more lines about " + dottedAddress(address) + " left out)";
    return true;
}

bool Server::mayLogShared() { return mPeerLines->allow(now()); }

int Server::pendingFrom(uint32_t address) const {
    int n = 0;
    for (const ServerConnection* c : mConnections)
        if (!c->isClosed() && !c->isLoggedIn() && c->getPeerAddress() == address) ++n;
    return n;
}

bool Server::makeRoomForAddress(uint32_t address, double now) {
    // One address holds only a few clients that have not logged in: its oldest one that has
    // had its chance gives way, and while none has, the new one is turned away.
    if (pendingFrom(address) < MaxPendingPerAddress) return true;
    for (ServerConnection* c : mConnections) {
        if (c->isClosed() || c->isLoggedIn() || c->getPeerAddress() != address) continue;
        if (now - c->getCreationTime() < PendingGraceSeconds) return false;
        c->close();
        return true;
    }
    return true;
}

bool Server::makeRoomFor(double now) {
    size_t open = 0;
    // The clients not logged in of each address; those that have had their grace are counted
    // apart, and while there are any, only they give way: a client that has just come (one of
    // several logging in at once) is not closed for the next one.
    std::map<uint32_t, int> pending, graced;
    for (const ServerConnection* c : mConnections) {
        if (c->isClosed()) continue;
        ++open;
        if (c->isLoggedIn()) continue;
        ++pending[c->getPeerAddress()];
        if (now - c->getCreationTime() >= PendingGraceSeconds) ++graced[c->getPeerAddress()];
    }
    if (open < size_t(std::max(mMaxConnections, 0))) return true;
    const bool onlyGraced = !graced.empty();
    // Full: the address with the most clients not logged in gives up its oldest one.
    uint32_t busiest = 0;
    int most = 0;
    for (auto& [peer, count] : onlyGraced ? graced : pending)
        if (count > most) {
            most = count;
            busiest = peer;
        }
    if (most == 0) return false;
    for (ServerConnection* c : mConnections) {
        if (!c->isClosed() && !c->isLoggedIn() && c->getPeerAddress() == busiest &&
            (!onlyGraced || now - c->getCreationTime() >= PendingGraceSeconds)) {
            std::string leftOut;
            if (mayLogAbout(busiest, leftOut))
                streamWarning() << "Remote console full: closing a client from " << dottedAddress(busiest)
                                << " that has not logged in" << leftOut;
            c->close();
            return true;
        }
    }
    return false;
}

bool Server::acceptOne() {
    // Closed connections still hold their places until the end of the poll.
    size_t open = 0;
    bool anyPending = false;
    for (const ServerConnection* c : mConnections) {
        if (c->isClosed()) continue;
        ++open;
        anyPending = anyPending || !c->isLoggedIn();
    }
    if (open >= size_t(std::max(mMaxConnections, 0)) && !anyPending) return false;  // wait in the queue

    sockaddr_in peer{};
    socklen_t len = sizeof(peer);
    int s = ::accept(mSocket, reinterpret_cast<sockaddr*>(&peer), &len);
    if (s < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) formatError("Accept on socket failed");
        return false;
    }
    if (len != sizeof(sockaddr_in)) formatError("Accept overwrote sockaddr structure");
    setCloseOnExec(s);
    if (!setNonBlocking(s)) {
        formatError("Failed to make accepted socket unblockable %d", errno);
        ::close(s);
        return true;
    }
    const uint32_t address = peer.sin_addr.s_addr;
    std::string leftOut;
    const bool logIt = mayLogAbout(address, leftOut);
    if (logIt)
        streamInfo() << "RemoteConsole connected from " << dottedAddress(address) << ":" << ntohs(peer.sin_port)
                     << leftOut;
    if (isAddressLocked(address)) {
        if (logIt)
            streamWarning() << "Remote console connection from " << dottedAddress(address)
                            << " refused after too many failed logins";
        ::close(s);
        return true;
    }
    if (!makeRoomForAddress(address, now())) {
        if (logIt)
            streamWarning() << "Remote console connection from " << dottedAddress(address)
                            << " refused: " << MaxPendingPerAddress << " of its clients have not logged in yet";
        ::close(s);
        return true;  // the next one waiting may be another address's
    }
    if (!makeRoomFor(now())) {
        ::close(s);
        return false;
    }
    adoptSocket(s, address)
        ->setArrival(logIt ? ServerConnection::Arrival::Written : ServerConnection::Arrival::LeftOut);
    return true;
}

ServerConnection* Server::adoptSocket(int socket, uint32_t peerAddress) {
    auto* c = new ServerConnection(this, socket, mUserName, mPassword);
    c->setPeerAddress(peerAddress);
    mConnections.push_back(c);
    setConnectionCounts();
    return c;
}

bool Server::run() {
    if (mPassword.empty()) {
        if (!mWarnedEmptyPassword)
            streamWarning() << "Remote console not started: its password is empty, and without a password anyone "
                               "who reaches the port could run commands. Set a password to use it.";
        mWarnedEmptyPassword = true;
        return false;
    }

    if (!mListening) {
        formatDebug("Check for WinSock DLL");
        formatWarning("Creating a socket");
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (mSocket < 0) formatError("Failed to create socket");
        int one = 1;
        if (::setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) != 0) {
            if (mSocket >= 0) ::close(mSocket);
            mSocket = -1;
            return false;
        }
        setCloseOnExec(mSocket);
        formatDebug("Making socket unblockable");
        if (!setNonBlocking(mSocket)) formatError("Failed to make socket unblockable %d", errno);
        formatWarning("Binding socket and listening to it");
        if (::setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) != 0)
            streamWarning() << "Failed setting SO_REUSEADDR option";
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(mPort & 0xffff));
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        if (!mListenAddress.empty() && inet_pton(AF_INET, mListenAddress.c_str(), &a.sin_addr) != 1)
            streamError() << "Bad remote console listen address \"" << escapeForLog(mListenAddress) << "\"";
        if (::bind(mSocket, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(mSocket, ListenBacklog) != 0) {
            const int error = errno;
            formatError("Failed to bind socket");
            streamError() << "Remote console cannot listen on TCP port " << (mPort & 0xffff) << ": "
                          << std::strerror(error);
            // Nothing can connect to an unbound socket: drop it rather than fail every accept.
            ::close(mSocket);
            mSocket = -1;
        }
        mListening = true;
    }

    // Everything waiting is taken, a bounded number per poll, so that logins arriving together
    // do not wait in the queue for later frames.
    for (int i = 0; i < MaxAcceptsPerPoll && mSocket >= 0 && acceptOne(); ++i) {
    }

    for (ServerConnection* c : mConnections) c->run();
    for (auto& [name, service] : mServices) service->handleUpdate();

    const double now = this->now();
    for (ServerConnection* c : mConnections) {
        if (!c->isClosed() && !c->isLoggedIn() && now - c->getCreationTime() > mLoginSeconds) {
            std::string leftOut;
            if (mayLogAbout(c->getPeerAddress(), leftOut))
                streamWarning() << "Remote console client did not log in within " << mLoginSeconds
                                << " seconds; closing it" << leftOut;
            c->close();
        }
    }

    bool removed = false;
    for (auto it = mConnections.begin(); it != mConnections.end();) {
        if ((*it)->isClosed()) {
            delete *it;
            it = mConnections.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) setConnectionCounts();
    return true;
}

}  // namespace vosk::zarn::io
