/*
 * Carries file operations to a file server over one TCP connection and reads back its answers. An
 * operation builds a Call, puts its arguments in a fixed order, sends them and then gets the reply
 * fields in the order the server writes them. Replies carry no marker that ties them to a request,
 * so each must be read to its end before the next request goes out; a reply that is cut off or
 * announces too much therefore costs the whole connection. Opened files live on the server under a
 * handle, and their local streams hold a reference to the file system so that they can still send
 * their requests.
 */
#include "Engine/IoFile/RemoteFileSystem.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/StreamUtil.h"

namespace vosk::zarn::io {

namespace {
constexpr const char* kRemoteFileSystemSource = "Engine/IoFile/RemoteFileSystem";
constexpr uint32_t kVersionMajor = 4;
constexpr uint32_t kVersionMinor = 0;
// Bounds on what a reply may announce before it is believed.
constexpr uint32_t kMaxListedFiles = 1000000;
// Limits the id list that update() allocates before reading it to 1000000 * 4 bytes, about 4 MB.
constexpr uint32_t kMaxChangedIds = 1000000;
// A server that stops answering must not hang the engine forever.
constexpr int kReplyTimeoutSeconds = 30;
}  // namespace

// ---- Wire form of records -------------------------------------------------------------------

void write(IStream* stream, const FileInfo& info) {
    // The field order is the wire format. findFiles and getFileInfo read the same six fields one
    // by one, so a change here has to be made in both of them and in read() below.
    write(stream, info.name);
    write(stream, info.isDirectory);
    write(stream, info.size);
    // The times travel as unsigned long long, the type the readers use, whatever type the FileInfo
    // fields have.
    write(stream, static_cast<unsigned long long>(info.creationTime));
    write(stream, static_cast<unsigned long long>(info.lastAccessTime));
    write(stream, static_cast<unsigned long long>(info.lastWriteTime));
}

// Gives no sign of a short read. The requests below fetch the fields through Call::get instead,
// which reports a reply that is cut off.
void read(IStream* stream, FileInfo& info) {
    unsigned long long t[3] = {0, 0, 0};
    read(stream, info.name);
    read(stream, info.isDirectory);
    read(stream, info.size);
    for (auto& v : t) read(stream, v);
    info.creationTime = t[0];
    info.lastAccessTime = t[1];
    info.lastWriteTime = t[2];
}

// ---- NewSocket ------------------------------------------------------------------------------

NewSocket::~NewSocket() {
    // After an outgoing connect both members hold the same descriptor. Without the comparison it
    // would be closed twice, and the second close could hit a descriptor that another thread has
    // just been given.
    if (mDataSocket != -1 && mDataSocket != mMainSocket) {
        shutdown(mDataSocket, SHUT_RD);
        ::close(mDataSocket);
    }
    if (mMainSocket != -1) {
        shutdown(mMainSocket, SHUT_RD);
        ::close(mMainSocket);
    }
}

void NewSocket::close() {
    if (mDataSocket != -1 && mDataSocket != mMainSocket) ::close(mDataSocket);
    if (mMainSocket != -1) ::close(mMainSocket);
    // With both at -1, later reads and writes return 0 and the destructor has nothing left to
    // close.
    mDataSocket = mMainSocket = -1;
}

// An empty host makes this a listening socket on `port`; otherwise it connects to host and port.
// The previous connection is closed first, so after a failure the object is unconnected. The
// members are set only once everything has worked.
bool NewSocket::connect(const std::string& host, int port) {
    close();
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    // Until the end `s` is known only to this function, so each failing step has to close it here;
    // the destructor would not find it.
    auto fail = [&] {
        ::close(s);
        return false;
    };
    // Lets a listening port be bound again while connections of an earlier run still linger in
    // TIME_WAIT.
    int one = 1;
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
        streamWarning() << "Failed setting SO_REUSEADDR option";
        return fail();
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system pick a free local port for an outgoing connection; only a listener
    // needs the given one.
    local.sin_port = htons(static_cast<uint16_t>(host.empty() ? port : 0));
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return fail();
    // A request is often small and is followed by a wait for its reply, so holding it back to
    // merge it with later data would only add delay. The result is ignored because the connection
    // works without the option.
    int noDelay = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    // The limit counts for each single recv or send, not for a whole transfer: a large reply may
    // take longer than 30 seconds as long as bytes keep coming. When it runs out, the call fails
    // and read() or write() returns 0.
    timeval timeout{kReplyTimeoutSeconds, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (host.empty()) {
        if (listen(s, 1) != 0) return fail();
        // The data socket stays -1 here; the first read or write accepts the peer.
        mMainSocket = s;
        return true;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    in_addr_t address = inet_addr(host.c_str());
    if (address == INADDR_NONE) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
            streamDebug() << "gethostbyname lookup failed for \"" << host;
            return fail();
        }
        // The address has to be copied out before freeaddrinfo releases the list. Only the first
        // result is tried.
        address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(found);
    }
    remote.sin_addr.s_addr = address;
    if (::connect(s, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) return fail();
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length) != 0 || length != sizeof bound) return fail();
    // Equal descriptors mark an outgoing connection; closing and error handling tell it from an
    // accepted peer by this.
    mMainSocket = mDataSocket = s;
    return true;
}

// Tells which port the system chose when a listener was opened with port 0. The result is 0 when
// there is no socket.
int NewSocket::getLocalPort() const {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (mMainSocket == -1 || getsockname(mMainSocket, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return 0;
    return ntohs(bound.sin_port);
}

// Returns at once when a data socket exists, which covers outgoing connections. Otherwise it
// accepts one peer, and on a blocking listener that can wait until the receive timeout set in
// connect().
bool NewSocket::acceptIfWaiting() {
    if (mDataSocket != -1) return true;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    int s = accept4(mMainSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (s < 0 || length != sizeof peer) {
        if (s >= 0) ::close(s);
        // A failed accept closes the listener as well, so later reads and writes stop at their
        // check of mMainSocket.
        close();
        return false;
    }
    timeval timeout{kReplyTimeoutSeconds, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    mDataSocket = s;
    return true;
}

// Without `peek` the result is all or nothing: `n` or 0. If 8 bytes are wanted and 3 and then 5
// arrive, it returns 8; if the peer closes after the 3, it returns 0 although the buffer has been
// partly written.
uint32_t NewSocket::read(void* buffer, uint32_t n, bool peek) {
    if (mMainSocket == -1 || !acceptIfWaiting()) return 0;
    auto* out = static_cast<char*>(buffer);
    // Peeking makes a single recv, may return fewer than `n` bytes and leaves them queued for the
    // next read.
    if (peek) {
        ssize_t got = recv(mDataSocket, out, n, MSG_PEEK);
        return got > 0 ? static_cast<uint32_t>(got) : 0;
    }
    uint32_t done = 0;
    while (done < n) {
        ssize_t got = recv(mDataSocket, out + done, n - done, 0);
        // A signal interrupted the call before any data came; the loop tries again from the same
        // offset.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            streamWarning() << "recv failed, last error: " << errno;
            if (errno == ECONNRESET && mDataSocket != mMainSocket) {
                ::close(mDataSocket);
                // With the data socket at -1 and the listener still open, the next read or write
                // accepts a new peer.
                mDataSocket = -1;
            }
            return 0;
        }
        if (got == 0) return 0;  // the other side closed the connection
        done += static_cast<uint32_t>(got);
    }
    return done;
}

// Like read(), returns `n` or 0. After a 0 part of the data may already have gone out, so
// repeating the same write on this connection would confuse the other side.
uint32_t NewSocket::write(const void* buffer, uint32_t n) {
    if (mMainSocket == -1 || !acceptIfWaiting()) return 0;
    const auto* in = static_cast<const char*>(buffer);
    uint32_t done = 0;
    while (done < n) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed raises SIGPIPE, which
        // ends the process by default.
        ssize_t sent = send(mDataSocket, in + done, n - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            streamWarning() << "send failed, last error: " << errno;
            return 0;
        }
        done += static_cast<uint32_t>(sent);
    }
    return done;
}

void NewSocket::setBlockingEnable(bool enabled) {
    if (mMainSocket == -1 || enabled == mBlocking) return;
    int flags = fcntl(mMainSocket, F_GETFL, 0);
    if (flags < 0) return;
    flags = enabled ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    // The remembered mode changes only when the system accepted it, so a failed switch can be
    // tried again.
    if (fcntl(mMainSocket, F_SETFL, flags) == 0) mBlocking = enabled;
}

// ---- SocketStream ---------------------------------------------------------------------------

IBase* SocketStream::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IStream) return const_cast<SocketStream*>(this);
    return nullptr;
}

uint32_t SocketStream::read(void* buffer, uint32_t size) {
    // Tested before the buffer, so a null buffer with size 0 is accepted without an assertion.
    if (size == 0) return 0;
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kRemoteFileSystemSource, __LINE__, "buffer != __null");
        return 0;
    }
    return mSocket->read(buffer, size, false);
}

uint32_t SocketStream::write(const void* buffer, uint32_t size) {
    if (size == 0) return 0;
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kRemoteFileSystemSource, __LINE__, "buffer != __null");
        return 0;
    }
    return mSocket->write(buffer, size);
}

// Counts the bytes already received, without waiting. A 0 may also mean that there is no data
// socket or that the query failed, so it does not mark the end of the data.
uint32_t SocketStream::getAvailableBytes() {
    int count = 0;
    if (mSocket->getDataSocket() == -1 || ioctl(mSocket->getDataSocket(), FIONREAD, &count) != 0) return 0;
    return static_cast<uint32_t>(count);
}

// ---- Requests -------------------------------------------------------------------------------

// Gathers a request in memory, sends it in one piece and reads the reply fields. The first
// failure marks the call failed and drops the connection; later reads then fail at once.
class RemoteFileSystem::Call {
public:
    // Without a connection the call starts out failed, so send() and get() return before they
    // touch mFs->mStream. The request number goes in first, ahead of all arguments.
    Call(RemoteFileSystem* fs, int32_t request) : mFs(fs), mRequest(request), mOk(fs->isConnected()) {
        mRequestData = new MemStream();
        put(request);
    }
    ~Call() { mRequestData->release(); }

    // The argument's static type picks the write overload and with it the width on the wire. That
    // is why callers cast enums to int32_t.
    template <class T>
    Call& put(const T& value) {
        write(static_cast<IMemStream*>(mRequestData), value);
        return *this;
    }
    // Adds raw bytes without a length; the caller has to put the size first so that the server
    // knows where they end.
    Call& putBytes(const void* data, uint32_t size) {
        if (size != 0) mRequestData->write(data, size);
        return *this;
    }
    bool send() {
        if (!mOk) return false;
        uint32_t size = mRequestData->getSize();
        if (mFs->mStream->write(mRequestData->getPtr(), size) != size) return fail("the request could not be sent");
        return true;
    }
    template <class T>
    bool get(T& value) {
        if (!mOk) return false;
        if (!safeRead(mFs->mStream, value)) return fail("the reply is cut off");
        return true;
    }
    bool getBytes(void* buffer, uint32_t size) {
        if (!mOk) return false;
        if (size != 0 && mFs->mStream->read(buffer, size) != size) return fail("the reply is cut off");
        return true;
    }
    // Also called by the operations themselves when a complete field holds an impossible value. It
    // returns false so that a caller can pass the result straight on, and a second failure neither
    // logs nor closes again.
    bool fail(const char* why) {
        if (mOk) mFs->disconnect(why, mRequest);
        mOk = false;
        return false;
    }
    bool ok() const { return mOk; }

private:
    RemoteFileSystem* mFs;
    int32_t mRequest;
    bool mOk;
    MemStream* mRequestData;
};

void RemoteFileSystem::disconnect(const char* why, int32_t request) {
    streamError() << "Remote file server dropped after request " << request << ": " << why;
    // Only the descriptors are closed. The socket and stream objects stay, because a running Call
    // may still point to them; connect() replaces them later.
    if (mSocket) mSocket->close();
}

// ---- RemoteFileSystem -----------------------------------------------------------------------

RemoteFileSystem::~RemoteFileSystem() {
    for (auto& [id, info] : mListeners) info.listener->release();
    // The stream uses the socket through a plain pointer, so it is let go before the socket is
    // deleted.
    if (mStream) mStream->release();
    delete mSocket;
}

IBase* RemoteFileSystem::create(uint32_t iid, IBase* outer) { return createInstanceOf<RemoteFileSystem>(iid, outer); }

IBase* RemoteFileSystem::queryInterface(uint32_t iid) const {
    // The class has two interface bases, so IBase is reached by way of IRemoteFileSystem to give
    // one definite pointer. No reference is added; callers that keep the result add their own.
    if (iid == IID_IBase || iid == IID_IFileSystem || iid == IID_IRemoteFileSystem)
        return const_cast<IRemoteFileSystem*>(static_cast<const IRemoteFileSystem*>(this));
    if (iid == IID_IDirectoryChangeNotifier)
        return const_cast<IDirectoryChangeNotifier*>(static_cast<const IDirectoryChangeNotifier*>(this));
    return nullptr;
}

bool RemoteFileSystem::connect(const std::string& host, int port) {
    auto* socket = new NewSocket();
    // The new socket is connected before the old one is given up, so an unreachable host leaves
    // the existing connection as it was.
    if (!socket->connect(host, port)) {
        delete socket;
        return false;
    }
    if (mStream) mStream->release();
    delete mSocket;
    mSocket = socket;
    mStream = new SocketStream(mSocket);
    // Both sides exchange versions and only the major number has to agree: a server with 4.7 is
    // accepted, one with 5.0 is refused.
    Call call(this, RqConnect);
    uint32_t major = 0, minor = 0;
    if (!call.put(kVersionMajor).put(kVersionMinor).send() || !call.get(major) || !call.get(minor)) return false;
    if (major != kVersionMajor) {
        streamError() << "Invalid FileServer version detected! Client version is " << kVersionMajor << "."
                      << kVersionMinor << ", server version is " << major << "." << minor;
        // A mismatched version still arrives as a complete reply, so the Call has not failed and
        // the socket must be closed here.
        mSocket->close();
        return false;
    }
    return true;
}

IStream* RemoteFileSystem::open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) {
    Call call(this, RqOpen);
    call.put(name).put(static_cast<int32_t>(mode)).put(static_cast<int32_t>(access)).put(flags);
    bool opened = false;
    uint32_t handle = 0;
    // A refused open is a normal answer: no handle follows it and the connection stays usable.
    if (!call.send() || !call.get(opened) || !opened || !call.get(handle)) return nullptr;
    auto* stream = new RemoteFileStream(this, name, handle);
    // ReadWrite access, or flags with the bit of value 2 set (3 & 2 is 2, for example), gets the
    // unbuffered stream, where each read, write or seek is a round trip of its own.
    if (access == ReadWrite || (flags & 2) != 0) return stream;
    SmartItf<IBufferedStream, &IID_IBufferedStream> buffered;
    if (!buffered.create(CID_BufferedStream)) {
        Debug::constdebug(DTAssert, kRemoteFileSystemSource, __LINE__, "bufferedStream != __null");
        // The plain stream works without buffering, only with more round trips, so it is returned
        // rather than failing the open.
        return stream;
    }
    buffered->setStream(stream);
    stream->release();
    auto* nonlinear = static_cast<INonlinearStream*>(buffered->queryInterface(IID_INonlinearStream));
    // This reference is the one the caller receives, so the stream does not depend on the local
    // `buffered` holder, which ends with this function.
    nonlinear->addRef();
    return nonlinear;
}

namespace {
// False means either that the server said no or that the call failed; only the logged error tells
// them apart.
bool askBool(RemoteFileSystem::Call& call) {
    bool answer = false;
    return call.send() && call.get(answer) && answer;
}
}  // namespace

bool RemoteFileSystem::fileExists(const std::string& name) {
    Call call(this, RqFileExists);
    call.put(name);
    return askBool(call);
}

bool RemoteFileSystem::deleteFile(const std::string& name) {
    Call call(this, RqDeleteFile);
    call.put(name);
    return askBool(call);
}

bool RemoteFileSystem::moveFile(const std::string& from, const std::string& to) {
    Call call(this, RqMoveFile);
    call.put(from).put(to);
    return askBool(call);
}

bool RemoteFileSystem::copyFile(const std::string& from, const std::string& to, bool failIfExists) {
    Call call(this, RqCopyFile);
    call.put(from).put(to).put(failIfExists);
    return askBool(call);
}

bool RemoteFileSystem::readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) {
    Call call(this, RqReadFile);
    call.put(name).put(bufferSize);
    bool done = false;
    uint32_t count = 0;
    if (!call.send() || !call.get(done) || !done || !call.get(count)) return false;
    // With a 100-byte buffer and an announced 120 there is no room for the data, and leaving it
    // unread would make it look like the next reply. The connection is dropped instead.
    if (count > bufferSize) return call.fail("it sent more bytes than the buffer holds");
    if (!call.getBytes(buffer, count)) return false;
    // Set only after all bytes have arrived; on failure it keeps its old value, though the buffer
    // may have been partly overwritten.
    bytesRead = count;
    return true;
}

bool RemoteFileSystem::writeFile(const std::string& name, const void* data, uint32_t size, bool truncate) {
    Call call(this, RqWriteFile);
    // The size goes ahead of the bytes. The whole content is copied into the request first, so a
    // large file briefly needs its size in memory a second time.
    call.put(name).put(truncate).put(size).putBytes(data, size);
    return askBool(call);
}

// Appends to `out` and returns its total length, not the number found: with 3 entries already
// there and 5 received, the result is 8. After a failure it is still 3.
int RemoteFileSystem::findFiles(const std::string& folder, bool recursive, std::list<FileInfo>& out) {
    Call call(this, RqFindFiles);
    call.put(folder).put(recursive);
    uint32_t count = 0;
    if (!call.send() || !call.get(count)) return static_cast<int>(out.size());
    if (count > kMaxListedFiles) {
        call.fail("it announced an impossible number of files");
        return static_cast<int>(out.size());
    }
    // Entries gather in a separate list, so a reply cut off halfway leaves `out` unchanged.
    std::list<FileInfo> received;
    for (uint32_t i = 0; i < count; ++i) {
        FileInfo info;
        unsigned long long t[3];
        if (!call.get(info.name) || !call.get(info.isDirectory) || !call.get(info.size) || !call.get(t[0]) ||
            !call.get(t[1]) || !call.get(t[2]))
            return static_cast<int>(out.size());
        info.creationTime = t[0];
        info.lastAccessTime = t[1];
        info.lastWriteTime = t[2];
        received.push_back(std::move(info));
    }
    // Moves the list nodes over without copying the entries.
    out.splice(out.end(), received);
    return static_cast<int>(out.size());
}

bool RemoteFileSystem::getFileInfo(const std::string& name, FileInfo& info) {
    Call call(this, RqGetFileInfo);
    call.put(name);
    bool found = false;
    if (!call.send() || !call.get(found) || !found) return false;
    // Filled on the side and copied to `info` once complete, so a failed call leaves the caller's
    // record alone.
    FileInfo got;
    unsigned long long t[3];
    if (!call.get(got.name) || !call.get(got.isDirectory) || !call.get(got.size) || !call.get(t[0]) ||
        !call.get(t[1]) || !call.get(t[2]))
        return false;
    got.creationTime = t[0];
    got.lastAccessTime = t[1];
    got.lastWriteTime = t[2];
    info = got;
    return true;
}

// `name` is both input and output: it is sent as given and replaced only when the full name has
// arrived.
bool RemoteFileSystem::getFullFileName(std::string& name) {
    Call call(this, RqGetFullFileName);
    call.put(name);
    bool found = false;
    std::string full;
    if (!call.send() || !call.get(found) || !found || !call.get(full)) return false;
    name = full;
    return true;
}

// Change notices come only when asked for: the server answers with the ids of changed folders, and
// the listeners are called from inside this method.
void RemoteFileSystem::update() {
    if (!isConnected()) return;
    Call call(this, RqUpdate);
    uint32_t count = 0;
    if (!call.send() || !call.get(count)) return;
    if (count > kMaxChangedIds) {
        call.fail("it announced an impossible number of changed folders");
        return;
    }
    // All ids are read before any listener runs. A listener may use this file system itself, and
    // its request would otherwise take the remaining ids for its own reply.
    std::vector<uint32_t> ids(count);
    for (uint32_t& id : ids)
        if (!call.get(id)) return;
    for (uint32_t id : ids) {
        auto it = mListeners.find(id);
        // An id may have gone because a listener called earlier in this loop removed it.
        if (it == mListeners.end()) continue;
        // The copy keeps the folder string valid if the listener removes its own registration
        // during the call.
        ListenerInfo info = it->second;
        info.listener->onDirectoryChange(info.folder, info.recursive, info.flags);
    }
}

// The server chooses the id under which update() later reports the folder. The listener gains a
// reference only after the server has accepted it, so a failed call leaves its count unchanged.
bool RemoteFileSystem::addListener(IDirectoryChangeListener* listener, const std::string& folder, bool recursive,
                                   uint32_t flags) {
    if (listener == nullptr) {
        Debug::constdebug(DTAssert, kRemoteFileSystemSource, __LINE__, "listener != __null");
        return false;
    }
    Call call(this, RqAddListener);
    call.put(folder).put(recursive).put(flags);
    bool accepted = false;
    uint32_t id = 0;
    if (!call.send() || !call.get(accepted) || !accepted || !call.get(id)) return false;
    // Taken before the old entry's reference is released: if the same listener returns under the
    // same id, its count cannot drop to zero in between.
    listener->addRef();
    auto it = mListeners.find(id);
    if (it != mListeners.end()) it->second.listener->release();
    mListeners[id] = ListenerInfo{listener, folder, recursive, flags};
    return true;
}

// Removes one registration per call, so a listener added for two folders has to be removed twice.
void RemoteFileSystem::removeListener(IDirectoryChangeListener* listener) {
    if (listener == nullptr) {
        Debug::constdebug(DTAssert, kRemoteFileSystemSource, __LINE__, "listener != __null");
        return;
    }
    for (auto it = mListeners.begin(); it != mListeners.end(); ++it) {
        if (it->second.listener != listener) continue;
        Call call(this, RqRemoveListener);
        // No reply is read, so the server must not send one for this request. The local entry goes
        // even when sending fails.
        call.put(it->first).send();
        it->second.listener->release();
        mListeners.erase(it);
        // Erasing has made the iterator invalid, so the loop must not continue.
        return;
    }
}

// ---- RemoteFileStream -----------------------------------------------------------------------

RemoteFileStream::RemoteFileStream(RemoteFileSystem* fileSystem, const std::string& name, uint32_t handle)
    : mFileSystem(fileSystem), mFileName(name), mHandle(handle) {
    // Keeps the file system alive until the destructor has sent the close request through it.
    mFileSystem->addRef();
}

RemoteFileStream::~RemoteFileStream() {
    RemoteFileSystem::Call call(mFileSystem, RemoteFileSystem::RqClose);
    call.put(mHandle).send();
    // `call` is destroyed after this release, which may free the file system; that works because
    // the destructor of Call touches only its request data.
    mFileSystem->release();
}

IBase* RemoteFileStream::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IStream || iid == IID_INonlinearStream)
        return const_cast<RemoteFileStream*>(this);
    return nullptr;
}

// A failed call and a true value of zero both give 0.
uint32_t RemoteFileStream::askNumber(int32_t request) {
    RemoteFileSystem::Call call(mFileSystem, request);
    call.put(mHandle);
    uint32_t value = 0;
    return call.send() && call.get(value) ? value : 0;
}

bool RemoteFileStream::askBool(int32_t request) {
    RemoteFileSystem::Call call(mFileSystem, request);
    call.put(mHandle);
    bool value = false;
    return call.send() && call.get(value) && value;
}

// May return less than asked for: with 1000 bytes left, a request for 4096 can yield 1000. A reply
// cut off midway counts as 0, not as the part received.
uint32_t RemoteFileStream::read(void* buffer, uint32_t size) {
    if (size == 0 || buffer == nullptr) return 0;
    RemoteFileSystem::Call call(mFileSystem, RemoteFileSystem::RqRead);
    call.put(mHandle).put(size);
    uint32_t sent = 0;
    if (!call.send() || !call.get(sent)) return 0;
    if (sent > size) {
        call.fail("it sent more bytes than were asked for");
        return 0;
    }
    return call.getBytes(buffer, sent) ? sent : 0;
}

uint32_t RemoteFileStream::write(const void* buffer, uint32_t size) {
    if (size == 0 || buffer == nullptr) return 0;
    RemoteFileSystem::Call call(mFileSystem, RemoteFileSystem::RqWrite);
    call.put(mHandle).put(size).putBytes(buffer, size);
    uint32_t written = 0;
    if (!call.send() || !call.get(written)) return 0;
    // Caps the count so that a caller does not advance past its own data. Unlike in read(),
    // nothing follows the number, so a count that is too high leaves no stray bytes and the
    // connection can stay.
    return std::min(written, size);
}

// The server keeps the position of the handle, so this moves it there and no data crosses the
// connection.
bool RemoteFileStream::skip(uint32_t size) {
    RemoteFileSystem::Call call(mFileSystem, RemoteFileSystem::RqSkip);
    call.put(mHandle).put(size);
    bool done = false;
    return call.send() && call.get(done) && done;
}

// These five keep nothing locally; each call is one round trip, which adds up inside a loop.
uint32_t RemoteFileStream::getAvailableBytes() { return askNumber(RemoteFileSystem::RqAvailable); }
bool RemoteFileStream::canRead() { return askBool(RemoteFileSystem::RqCanRead); }
bool RemoteFileStream::canWrite() { return askBool(RemoteFileSystem::RqCanWrite); }
uint32_t RemoteFileStream::getSize() { return askNumber(RemoteFileSystem::RqGetSize); }
uint32_t RemoteFileStream::getPosition() { return askNumber(RemoteFileSystem::RqGetPosition); }

bool RemoteFileStream::seek(SeekOrigin origin, int offset) {
    RemoteFileSystem::Call call(mFileSystem, RemoteFileSystem::RqSeek);
    // The offset is sent as a signed 32-bit number, so it can be negative.
    call.put(mHandle).put(static_cast<int32_t>(origin)).put(static_cast<int32_t>(offset));
    bool done = false;
    return call.send() && call.get(done) && done;
}

}  // namespace vosk::zarn::io
