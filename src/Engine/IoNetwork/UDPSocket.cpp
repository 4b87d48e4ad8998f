/*
 * Carries game datagrams over IPv4 UDP sockets and creates, shares and waits on them. A send goes
 * out at once or, inside an open SendBatch on a socket with batched sends, is copied into that
 * socket's held list, which leaves in one system call when the outermost batch ends. Reads store
 * the sender as the peer address, so a following send answers it; receive() alone leaves the peer
 * as it was. A port can be split between two sockets, with a small kernel filter picking the
 * receiver. SocketManager makes the sockets and sleeps until one of them or a watched descriptor
 * is readable.
 */
#include "Engine/IoNetwork/UDPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/GamePortHandover.h"

namespace vosk::network {

namespace {

// Shared by the whole process and read only in bindAt(), so a change affects sockets bound
// afterwards.
bool gUseTosLowDelay = false;

// Datagrams a socket holds before it sends them at once; a frame of the full server sends a few
// dozen.
constexpr size_t kMaxHeldSends = 128;
// The held bytes' first room: a frame's datagrams to a few dozen clients.
constexpr size_t kFirstHeldBytes = 64 * 1024;

// The send batches open on this thread, and the sockets holding datagrams for their end.
thread_local int tSendBatchDepth = 0;
// Holds plain pointers. They stay valid because the destructor closes the socket, and close()
// flushes it, which takes it off the list.
thread_local std::vector<UDPSocket*> tHoldingSockets;

// An arrival time further back than this is taken for a step of the wall clock.
constexpr int64_t kMaxArrivalAge = 10 * int64_t(1000000000);

// Address keeps the port at bytes 2 and 3 and the IP at bytes 4 to 7, both in network order as in
// sockaddr_in, so the bytes are copied without swapping.
void toSockaddr(const ISocket::Address& a, sockaddr_in* out) {
    std::memset(out, 0, sizeof(*out));
    out->sin_family = AF_INET;
    std::memcpy(&out->sin_port, a.sockAddr + 2, 2);
    std::memcpy(&out->sin_addr.s_addr, a.sockAddr + 4, 4);
}

void fromSockaddr(const sockaddr_in& in, ISocket::Address* out) {
    *out = ISocket::Address();
    out->setFamily(AF_INET);
    std::memcpy(out->sockAddr + 2, &in.sin_port, 2);
    std::memcpy(out->sockAddr + 4, &in.sin_addr.s_addr, 4);
}

// "host:port" without any name lookup: an empty host is any address.
bool stringToAddress(const std::string& text, ISocket::Address* out) {
    std::string host;
    unsigned short port = 0;
    size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        port = static_cast<unsigned short>(std::strtol(text.c_str() + colon + 1, nullptr, 10));
    } else {
        host = text;
    }
    *out = ISocket::Address::ipv4Address(INADDR_ANY, port);
    if (host.empty()) return true;
    in_addr a{};
    if (inet_aton(host.c_str(), &a) == 0) return false;
    std::memcpy(out->sockAddr + 4, &a.s_addr, 4);
    return true;
}

}  // namespace

ISocket::Address ISocket::Address::ipv4Address(uint32_t ip, uint16_t port) {
    Address a;
    a.setFamily(AF_INET);
    a.setPort(port);
    a.setIpv4(ip);
    return a;
}

UDPSocket::UDPSocket() = default;

UDPSocket::~UDPSocket() { close(); }

// The datagrams waiting for the end of a batch. Entries keep offsets rather than pointers because
// the byte buffer moves when it grows; pointers for the system call are built only in
// flushSends().
struct UDPSocket::HeldSends {
    struct Entry {
        size_t offset;
        size_t length;
        sockaddr_in to;
    };
    // The held datagrams' bytes one after another; it grows (rarely: it is kept) to take more.
    std::unique_ptr<unsigned char[]> bytes;
    size_t used = 0, room = 0;
    std::vector<Entry> entries;
    std::vector<mmsghdr> messages;
    std::vector<iovec> vectors;
    bool listed = false;  // in tHoldingSockets

    HeldSends() { entries.reserve(kMaxHeldSends); }
    // Room for `more` bytes past those held.
    void makeRoom(size_t more) {
        if (used + more <= room) return;
        // At least doubling keeps growth rare. With 65536 bytes of room, 65000 used and 1000 more
        // wanted, the new room is 131072; a single datagram larger than double the room still fits
        // through the second term.
        const size_t grown = std::max({room * 2, used + more, kFirstHeldBytes});
        std::unique_ptr<unsigned char[]> larger(new unsigned char[grown]);
        if (used > 0) std::memcpy(larger.get(), bytes.get(), used);
        bytes = std::move(larger);
        room = grown;
    }
};

// Batches nest by depth on the calling thread; only the end of the outermost one sends.
SendBatch::SendBatch() { ++tSendBatchDepth; }

SendBatch::~SendBatch() {
    if (--tSendBatchDepth > 0) return;
    // A flush never lists a socket again: nothing is held while no batch is open.
    std::vector<UDPSocket*> holding;
    // flushSends() erases its socket from tHoldingSockets. Swapping the list out first keeps those
    // erases away from the vector being walked here.
    holding.swap(tHoldingSockets);
    for (UDPSocket* socket : holding) socket->flushSends();
}

void UDPSocket::setBatchedSends(bool on) {
    // Held datagrams leave before the mode changes; otherwise the next direct send would overtake
    // them.
    if (!on) flushSends();
    mBatchedSends = on;
}

int UDPSocket::heldSends() const { return mHeld ? static_cast<int>(mHeld->entries.size()) : 0; }

// Copies the bytes and fixes the destination now, so the caller may reuse the buffer or change the
// peer before the batch ends. The order of sends is kept.
void UDPSocket::hold(const Address& to, const unsigned char* data, int length) {
    if (!mHeld) mHeld.reset(new HeldSends);
    HeldSends& held = *mHeld;
    const size_t bytes = static_cast<size_t>(length);
    held.makeRoom(bytes);
    if (bytes > 0) std::memcpy(held.bytes.get() + held.used, data, bytes);
    HeldSends::Entry& entry = held.entries.emplace_back();
    entry.offset = held.used;
    entry.length = bytes;
    toSockaddr(to, &entry.to);
    held.used += bytes;
    // One place on the thread's list is enough however many datagrams are held; flushSends()
    // clears the flag, so a later hold enters the socket again.
    if (!held.listed) {
        tHoldingSockets.push_back(this);
        held.listed = true;
    }
    // A full list goes out in the middle of the batch, which bounds the memory held and keeps the
    // entries within their reserved space.
    if (held.entries.size() >= kMaxHeldSends) flushSends();
}

// Sends everything held and empties the list, also when the socket has no descriptor, in which
// case the datagrams are dropped. The buffers are kept for the next batch.
void UDPSocket::flushSends() {
    if (!mHeld) return;
    HeldSends& held = *mHeld;
    if (held.listed) {
        auto it = std::find(tHoldingSockets.begin(), tHoldingSockets.end(), this);
        if (it != tHoldingSockets.end()) tHoldingSockets.erase(it);
        held.listed = false;
    }
    const size_t count = held.entries.size();
    if (count == 0) return;
    held.messages.assign(count, mmsghdr{});
    held.vectors.resize(count);
    // The byte buffer and the entries no longer move from here until the send is over, so taking
    // pointers into them is valid now.
    for (size_t i = 0; i < count; ++i) {
        HeldSends::Entry& e = held.entries[i];
        held.vectors[i].iov_base = held.bytes.get() + e.offset;
        held.vectors[i].iov_len = e.length;
        msghdr& m = held.messages[i].msg_hdr;
        m.msg_name = &e.to;
        m.msg_namelen = sizeof(sockaddr_in);
        m.msg_iov = &held.vectors[i];
        m.msg_iovlen = 1;
    }
    size_t done = 0;
    while (done < count && mDescriptor != -1) {
        // MSG_NOSIGNAL: a vanished peer never raises SIGPIPE.
        const int n =
            ::sendmmsg(mDescriptor, held.messages.data() + done, static_cast<unsigned>(count - done), MSG_NOSIGNAL);
        if (n > 0) {
            // sendmmsg may take only part of the list: if 40 are held and it returns 25, the next
            // round starts at entry 25.
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // The first one left was refused: it is lost as a refused single send is.
            ++mSendFailures;
            // Stepping past the refused datagram guarantees that the loop ends and lets those
            // behind it still be tried.
            ++done;
        }
    }
    held.entries.clear();
    held.used = 0;
}

void UDPSocket::close() {
    // Must come before the descriptor is closed, since held datagrams need it to leave. It also
    // removes this socket from the thread's list.
    flushSends();
    if (mDescriptor != -1) {
        ::close(mDescriptor);
        mDescriptor = -1;
    }
}

// Returns true whatever happens, as UDP promises no delivery: simulated losses are only logged,
// and sends the system refuses are counted in mSendFailures.
bool UDPSocket::send(const unsigned char* data, int length) {
    // From 99.9 percent up no random number is drawn, so ordinary traffic does not pay for the
    // loss simulation.
    if (mPassPercentage < 99.9f) {
        int r = std::rand() % 100;
        if (static_cast<float>(r) > mPassPercentage) {
            vosk::zarn::streamDebug() << "dropping packet";
            return true;
        }
    }
    if (mDescriptor != -1 && data != nullptr && length >= 0 && mBatchedSends && tSendBatchDepth > 0) {
        // The destination is resolved here, so turning broadcast on or off later does not redirect
        // what is already held.
        hold(mBroadcast ? mBroadcastAddress : mPeerAddress, data, length);
    } else if (mDescriptor != -1 && data != nullptr && length >= 0) {
        sockaddr_in to{};
        toSockaddr(mBroadcast ? mBroadcastAddress : mPeerAddress, &to);
        // MSG_NOSIGNAL: a vanished peer never raises SIGPIPE.
        if (::sendto(mDescriptor, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&to), sizeof(to)) < 0)
            ++mSendFailures;
    }
    ++mNumSent;
    return true;
}

// Returns the byte count, or 0 when nothing was read. An error, an empty datagram and a
// non-blocking socket with nothing waiting all look the same to the caller.
int UDPSocket::receiveFrom(unsigned char* buffer, int size) {
    if (mDescriptor == -1 || buffer == nullptr || size <= 0) return 0;
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    ssize_t n =
        ::recvfrom(mDescriptor, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n <= 0) return 0;
    if (from.sin_family == AF_INET) fromSockaddr(from, &mPeerAddress);
    return static_cast<int>(n);
}

// Room for one datagram's arrival time (SO_TIMESTAMPNS), as the system lays it out.
union ArrivalControl {
    char bytes[CMSG_SPACE(sizeof(timespec))];
    cmsghdr align;
};

// The kernel's view of a batch. It is wired to the buffers once in the constructor and reused by
// each read, so a read allocates nothing.
struct DatagramBatch::Headers {
    std::unique_ptr<mmsghdr[]> messages;
    std::unique_ptr<iovec[]> vectors;
    std::unique_ptr<sockaddr_in[]> names;
    std::unique_ptr<ArrivalControl[]> controls;
};

// A capacity or size below 1 is raised to 1, so there is always a slot to read into.
DatagramBatch::DatagramBatch(int capacity, int size)
    : mCapacity(capacity > 0 ? capacity : 1), mSize(size > 0 ? size : 1),
      mBytes(new unsigned char[static_cast<size_t>(mCapacity) * static_cast<size_t>(mSize)]),
      mLengths(new int[static_cast<size_t>(mCapacity)]()),
      mSenders(new ISocket::Address[static_cast<size_t>(mCapacity)]),
      mAges(new int64_t[static_cast<size_t>(mCapacity)]()), mHeaders(new Headers) {
    mHeaders->messages.reset(new mmsghdr[static_cast<size_t>(mCapacity)]());
    mHeaders->vectors.reset(new iovec[static_cast<size_t>(mCapacity)]());
    mHeaders->names.reset(new sockaddr_in[static_cast<size_t>(mCapacity)]());
    mHeaders->controls.reset(new ArrivalControl[static_cast<size_t>(mCapacity)]());
    for (int i = 0; i < mCapacity; ++i) {
        // Slot i starts at i times the slot size: with 1500-byte slots, slot 2 starts at byte
        // 3000. A longer datagram is cut at the slot's end, so it cannot run into the next one.
        mHeaders->vectors[i].iov_base = mBytes.get() + static_cast<size_t>(i) * mSize;
        mHeaders->vectors[i].iov_len = static_cast<size_t>(mSize);
        msghdr& m = mHeaders->messages[i].msg_hdr;
        m.msg_name = &mHeaders->names[i];
        m.msg_namelen = sizeof(sockaddr_in);
        m.msg_iov = &mHeaders->vectors[i];
        m.msg_iovlen = 1;
        m.msg_control = mHeaders->controls[i].bytes;
        m.msg_controllen = sizeof(ArrivalControl);
    }
}

DatagramBatch::~DatagramBatch() = default;

// Applies to the current descriptor only, so it has to be called once the socket is open. Without
// it receiveBatch() finds no stamps and reports ages of 0.
bool UDPSocket::setArrivalTimes(bool on) {
    const int value = on ? 1 : 0;
    return mDescriptor != -1 && ::setsockopt(mDescriptor, SOL_SOCKET, SO_TIMESTAMPNS, &value, sizeof(value)) == 0;
}

int UDPSocket::setReceiveBufferSize(int bytes) {
    if (mDescriptor == -1) return -1;
    ::setsockopt(mDescriptor, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
    // The size is read back because Linux does not take the request literally: it doubles it for
    // its own bookkeeping and caps it at a system limit. The refusal of the request is not an
    // error here; the caller sees the size in force.
    int held = 0;
    socklen_t length = sizeof(held);
    return ::getsockopt(mDescriptor, SOL_SOCKET, SO_RCVBUF, &held, &length) == 0 ? held : -1;
}

// Reads what is waiting, up to the batch's capacity, without blocking even on a blocking socket.
// The count is reset first, so a read that yields nothing does not leave the previous batch's
// datagrams looking new.
int UDPSocket::receiveBatch(DatagramBatch& batch) {
    batch.mCount = 0;
    if (mDescriptor == -1) return 0;
    mmsghdr* messages = batch.mHeaders->messages.get();
    const sockaddr_in* names = batch.mHeaders->names.get();
    const int n = ::recvmmsg(mDescriptor, messages, static_cast<unsigned>(batch.mCapacity), MSG_DONTWAIT, nullptr);
    if (n <= 0) return 0;
    timespec now{};
    bool stamped = false;
    // The sender of each: its own address, or the one before it when the system gave none.
    const Address* last = &mPeerAddress;
    for (int i = 0; i < n; ++i) {
        msghdr& m = messages[i].msg_hdr;
        if (m.msg_namelen >= sizeof(sockaddr_in) && names[i].sin_family == AF_INET) {
            fromSockaddr(names[i], &batch.mSenders[i]);
            last = &batch.mSenders[i];
        } else {
            batch.mSenders[i] = *last;
        }
        batch.mAges[i] = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(&m, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS ||
                c->cmsg_len < CMSG_LEN(sizeof(timespec)))
                continue;
            // One clock reading serves the whole batch, and none is made when no datagram carries
            // a stamp.
            if (!stamped) {
                clock_gettime(CLOCK_REALTIME, &now);  // the arrival times' clock
                stamped = true;
            }
            timespec at;
            std::memcpy(&at, CMSG_DATA(c), sizeof(at));
            // The nanosecond parts may give a negative difference, which the seconds make up for:
            // arrival at 4.9 s and now at 5.1 s gives 1000000000 - 800000000, an age of 200000000
            // ns.
            const int64_t age =
                (static_cast<int64_t>(now.tv_sec) - at.tv_sec) * 1000000000 + (now.tv_nsec - at.tv_nsec);
            // A step of the wall clock between the arrival and now says nothing of the age.
            batch.mAges[i] = age > 0 && age < kMaxArrivalAge ? age : 0;
        }
        // The only fields the next read needs set again.
        m.msg_namelen = sizeof(sockaddr_in);
        // The kernel overwrote this with the length it used. Left at 0, it would give the next
        // read no room for an arrival time.
        m.msg_controllen = sizeof(ArrivalControl);
        batch.mLengths[i] = static_cast<int>(messages[i].msg_len);
    }
    // The peer becomes the sender of the last datagram. To answer the others, the caller has to
    // take their addresses from the batch.
    mPeerAddress = *last;
    batch.mCount = n;
    return n;
}

// Reads like receiveFrom() but drops the sender's address, so the peer stays the one set before.
int UDPSocket::receive(unsigned char* buffer, int size) {
    if (mDescriptor == -1 || buffer == nullptr || size <= 0) return 0;
    ssize_t n = ::recv(mDescriptor, buffer, static_cast<size_t>(size), 0);
    return n > 0 ? static_cast<int>(n) : 0;
}

// Port 0 turns broadcasting off. If the system refuses the option, or there is no descriptor,
// sends stay directed at the peer address.
bool UDPSocket::setBroadcast(unsigned short port) {
    mBroadcast = port != 0;
    int value = mBroadcast ? 1 : 0;
    if (mDescriptor == -1 || ::setsockopt(mDescriptor, SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) != 0) {
        mBroadcast = false;
        return false;
    }
    // The broadcast address is all ones, so it reads the same in either byte order.
    if (mBroadcast) mBroadcastAddress = Address::ipv4Address(INADDR_BROADCAST, port);
    return true;
}

void UDPSocket::setPeerAddress(const Address& address) {
    mPeerAddress = address;
    // Naming a peer ends broadcasting, otherwise send() would go on ignoring the new address.
    mBroadcast = false;
}

const ISocket::Address& UDPSocket::getPeerAddress() const { return mPeerAddress; }

unsigned int UDPSocket::getChallengeIp(const Address& address) const {
    unsigned int ip;
    std::memcpy(&ip, address.sockAddr + 4, 4);
    return ip;
}

// Splits at the last colon and checks neither part, so it always succeeds. No colon, or a port
// that is not a number, gives port 0. Either output may be null.
bool UDPSocket::stringToNameAndPort(const std::string& text, std::string* name, unsigned short* port) {
    if (port) *port = 0;
    size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        if (port) *port = static_cast<unsigned short>(std::strtol(text.c_str() + colon + 1, nullptr, 10));
        if (name) *name = text.substr(0, colon);
    } else if (name) {
        *name = text;
    }
    return true;
}

// Returns 0 when an address was found, 1 when the lookup gave none and 2 for an over-long numeric
// address. A host that is not numeric goes through the system resolver, which can block the
// caller.
int UDPSocket::nameToAddress(const std::string& text, Address* out, std::list<Address>* others) {
    std::string host;
    unsigned short port = 0;
    stringToNameAndPort(text, &host, &port);
    Address result = Address::ipv4Address(0, port);
    if (!host.empty()) {
        in_addr a{};
        if (inet_aton(host.c_str(), &a) != 0) {
            if (host.size() > 15) return 2;
            std::memcpy(result.sockAddr + 4, &a.s_addr, 4);
            if (out) *out = result;
            return 0;
        }
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* answer = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &answer) != 0 || answer == nullptr) {
        if (out) *out = Address();
        if (out) std::memset(out->sockAddr, 0, Address::kSize);
        return 1;
    }
    bool first = true;
    for (addrinfo* p = answer; p != nullptr; p = p->ai_next) {
        if (p->ai_family != AF_INET || p->ai_addrlen < sizeof(sockaddr_in)) continue;
        // Starts from the result so that each address found carries the port given in the text.
        // The first goes to the output, the rest are appended to the list if there is one.
        Address a = result;
        std::memcpy(a.sockAddr + 4, &reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr, 4);
        if (first) {
            if (out) *out = a;
            first = false;
        } else if (others) {
            others->push_back(a);
        }
    }
    ::freeaddrinfo(answer);
    // The lookup succeeded but held no usable IPv4 address, which is answered like a failed one.
    if (first) {
        if (out) std::memset(out->sockAddr, 0, Address::kSize);
        return 1;
    }
    return 0;
}

bool UDPSocket::addressToString(const Address& address, std::string* out) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d:%d", address.sockAddr[4], address.sockAddr[5], address.sockAddr[6],
                  address.sockAddr[7], address.port());
    if (out) *out = text;
    return true;
}

// Compares only the IP bytes, so two clients behind one address are equal here; a null pointer
// equals nothing. equalAddressAndPort() adds the port bytes.
bool UDPSocket::equalAddress(const Address* a, const Address* b) const {
    return a && b && std::memcmp(a->sockAddr + 4, b->sockAddr + 4, 4) == 0;
}

bool UDPSocket::equalAddressAndPort(const Address* a, const Address* b) const {
    return equalAddress(a, b) && std::memcmp(a->sockAddr + 2, b->sockAddr + 2, 2) == 0;
}

// Fills in the same constants whatever the state of the socket; a null pointer is accepted.
bool UDPSocket::getPacketInfo(PacketInfo* info) {
    if (info) {
        const int32_t values[5] = {1, 1448, 1064, 28, 1};
        for (int i = 0; i < 5; ++i) info->values[i] = values[i];
    }
    return true;
}

bool UDPSocket::getBlockingMode() const { return mBlocking; }

bool UDPSocket::setBlockingMode(bool blocking) {
    if (mDescriptor == -1) return false;
    int flags = ::fcntl(mDescriptor, F_GETFL, 0);
    if (flags == -1) return false;
    // Only the O_NONBLOCK bit is changed, so other flags of the descriptor survive.
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (::fcntl(mDescriptor, F_SETFL, flags) == -1) return false;
    // Set only after the system accepted the change, so a failed call leaves the remembered mode
    // alone.
    mBlocking = blocking;
    return true;
}

// Opens a socket for outgoing use, replacing the one open before. Binding to port 0 lets the
// system choose a free port at once, so getLocalPort() has an answer before the first send.
bool UDPSocket::create(bool blocking) {
    mPeerAddress = Address::ipv4Address(0, 0);
    close();
    mDescriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (mDescriptor == -1) return false;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    if (::bind(mDescriptor, reinterpret_cast<sockaddr*>(&any), sizeof(any)) != 0 || !setBlockingMode(blocking)) {
        close();
        return false;
    }
    return true;
}

// Opens and binds a new descriptor without closing an old one, so callers must have closed theirs
// first. mDescriptor changes only once the bind has succeeded.
bool UDPSocket::bindAt(const Address& at, bool shared) {
    const int descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor == -1) return false;
    // No SO_REUSEADDR: on a UDP socket it would let a second program bind the same port and take
    // part of this one's datagrams. A shared socket's port is joined only by this user's sockets.
    const int on = 1;
    sockaddr_in bindTo{};
    toSockaddr(at, &bindTo);
    // SO_REUSEPORT has to be set before the bind, as the system checks it when the socket claims
    // the port.
    if ((shared && ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on)) != 0) ||
        ::bind(descriptor, reinterpret_cast<sockaddr*>(&bindTo), sizeof(bindTo)) != 0) {
        // Closing and logging can both overwrite errno, so it is saved first. A shared bind fails
        // without a log line because shareByKind() passes the reason on.
        const int error = errno;
        ::close(descriptor);
        if (!shared) {
            std::string text;
            addressToString(at, &text);
            vosk::zarn::streamError() << "Cannot bind the UDP socket to " << text << ": " << std::strerror(error);
        }
        errno = error;  // the reason, for the caller
        return false;
    }
    mDescriptor = descriptor;
    if (!setBlockingMode(mBlocking)) {
        close();
        return false;
    }
    // A refusal only costs a warning; the bound socket is used all the same.
    if (gUseTosLowDelay) {
        int tos = IPTOS_LOWDELAY;
        if (::setsockopt(mDescriptor, IPPROTO_IP, IP_TOS, &tos, sizeof(tos)) != 0) {
            vosk::zarn::streamWarning() << "Failed to set IPTOS_LOWDELAY: " << std::strerror(errno);
            vosk::zarn::streamWarning() << "IPTOS_LOWDELAY is nice, but not required. Don't panic.";
        }
    }
    return true;
}

bool UDPSocket::listenAddress(const std::string& address, Address* out) {
    return out != nullptr && stringToAddress(address, out);
}

bool UDPSocket::listen(const std::string& address, bool blocking) {
    Address local;
    // The text is parsed before anything is closed, so a bad address leaves the current socket
    // serving.
    if (!stringToAddress(address, &local)) return false;
    close();
    mBlocking = blocking;
    return bindAt(local, false);
}

namespace {

// Has the system hand each datagram that comes to the port of `descriptor`'s group (its sockets
// in the order they were bound) to the first socket or the second, by the kind in the high four
// bits of its byte `offset`: the second when the kind's bit is set in `toSecond`. A datagram too
// short for the byte ends the program, which then names the first.
bool steerByKind(int descriptor, int offset, uint16_t toSecond) {
    // The program shifts the mask right by the kind and returns the lowest bit as the socket's
    // index. With a mask of 0x0020, byte 0x53 is kind 5: 0x20 >> 5 is 1, the second socket. Byte
    // 0x3A is kind 3: 0x20 >> 3 is 4, whose lowest bit is 0, the first.
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_B | BPF_ABS, static_cast<uint32_t>(offset)),
        BPF_STMT(BPF_ALU | BPF_RSH | BPF_K, 4),
        BPF_STMT(BPF_MISC | BPF_TAX, 0),
        BPF_STMT(BPF_LD | BPF_IMM, toSecond),
        BPF_STMT(BPF_ALU | BPF_RSH | BPF_X, 0),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, 1),
        BPF_STMT(BPF_RET | BPF_A, 0),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    return ::setsockopt(descriptor, SOL_SOCKET, SO_ATTACH_REUSEPORT_CBPF, &program, sizeof(program)) == 0;
}

}  // namespace

// Splits this socket's port between it and `second`. False means the split did not happen; unless
// another socket joined the port, this socket is then bound again alone, so the caller should look
// at its descriptor to learn whether it still serves.
bool UDPSocket::shareByKind(UDPSocket& second, int offset, uint16_t toSecond, std::string* why) {
    Address local;
    // The address is read while the socket is still open, because both new binds need the same
    // port, including one the system chose.
    if (offset < 0 || !getLocalAddress(&local)) {
        if (why != nullptr) *why = "the socket is not bound";
        return false;
    }
    // The old socket was bound without port sharing, so it must go before two can bind. Held
    // datagrams leave first; received ones still waiting in it are lost.
    flushSends();
    ::close(mDescriptor);
    mDescriptor = -1;
    second.close();
    second.mBlocking = mBlocking;
    std::string reason;
    // The system steers by a socket's place in the port's group, in the order they were bound: a
    // socket that joined it first, while the port was let go, would take the place of one of the
    // server's. What joined it is counted before the second is bound and once both are.
    int others = 0;
    // This socket has to be bound before `second`: the filter's result 0 means the first in the
    // group and 1 the next.
    if (!bindAt(local, true)) {
        reason = std::string("it cannot be bound twice: ") + std::strerror(errno);
    } else if ((others = otherSocketsOnPort({mDescriptor})) != 0) {
        reason = others < 0 ? "the system's socket diagnostics cannot tell whether another socket joined it" : "";
        close();
    } else if (!second.bindAt(local, true)) {
        reason = std::string("it cannot be bound twice: ") + std::strerror(errno);
        close();
    } else if ((others = otherSocketsOnPort({mDescriptor, second.mDescriptor})) != 0) {
        // A negative count means the check itself failed, a positive one that a stranger is in the
        // group. Both undo the split, but only the positive one also gives up the port below.
        reason = others < 0 ? "the system's socket diagnostics cannot tell whether another socket joined it" : "";
        second.close();
        close();
    } else if (!steerByKind(mDescriptor, offset, toSecond)) {
        reason = std::string("the system refuses the program that steers datagrams between two sockets: ") +
                 std::strerror(errno);
        second.close();
        close();
    } else {
        return true;
    }
    if (others > 0) {
        // The port is another's to share now: serving it would hand that socket game datagrams.
        sockaddr_in at{};
        toSockaddr(local, &at);
        const uint16_t port = ntohs(at.sin_port);
        vosk::zarn::streamError() << "Another socket joined the game port " << port
                                  << " while the server bound it (a program of this user bound it with SO_REUSEPORT): "
                                     "the server does not serve a port it shares so; stop that program and start "
                                     "again";
        if (why != nullptr) *why = "another socket joined the port";
        return false;
    }
    if (why != nullptr) *why = reason;
    // Falls back to one unshared socket on the same address. bindAt() logs the reason if this
    // fails too.
    bindAt(local, false);
    return false;
}

// Attaches the filter to a group that is already bound, replacing the one it had. The sockets must
// have been bound in the order the filter's indices expect.
bool UDPSocket::steerSharedPort(int offset, uint16_t toSecond) {
    return mDescriptor != -1 && offset >= 0 && steerByKind(mDescriptor, offset, toSecond);
}

// Gives the descriptor to the caller, who must close it or pass it on; this object no longer will.
int UDPSocket::release() {
    flushSends();
    const int descriptor = mDescriptor;
    mDescriptor = -1;
    return descriptor;
}

// Takes over an open descriptor after closing its own. On failure the descriptor stays open and
// still belongs to the caller.
bool UDPSocket::adopt(int descriptor) {
    close();
    if (descriptor < 0) return false;
    mDescriptor = descriptor;
    mPeerAddress = Address::ipv4Address(0, 0);
    if (!setBlockingMode(mBlocking)) {
        mDescriptor = -1;
        return false;
    }
    return true;
}

// UDP has no handshake: this opens a non-blocking socket and remembers the peer, so success does
// not show that anyone is listening there.
bool UDPSocket::connect(const Address& peer, bool /*blocking*/) {
    if (!create(false)) return false;
    setPeerAddress(peer);
    return true;
}

float UDPSocket::getPacketDropRatio() const { return 1.0f - mPassPercentage / 100.0f; }

void UDPSocket::setPacketDropRatio(float ratio) {
    // Written as a negation so that NaN, which fails every comparison, also becomes 0. A ratio of
    // 0.25 is stored as a pass percentage of 75.
    if (!(ratio >= 0.0f)) ratio = 0.0f;
    if (ratio > 1.0f) ratio = 1.0f;
    mPassPercentage = (1.0f - ratio) * 100.0f;
}

bool UDPSocket::getNonLocalInterfaceList(std::vector<Address>& out) {
    vosk::zarn::printStub("getNonLocalInterfaceList", "Engine/IoSecureNetworkLayer/Socket/UDPSocket", 817);
    if (!out.empty()) return true;
    vosk::zarn::streamWarning() << " no nonlocal interfaces found";
    return false;
}

bool UDPSocket::getLocalAddress(Address* out) const {
    if (mDescriptor == -1 || out == nullptr) return false;
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (::getsockname(mDescriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
    fromSockaddr(local, out);
    return true;
}

// Answers 0 when the socket has no descriptor.
uint16_t UDPSocket::getLocalPort() const {
    Address a;
    return getLocalAddress(&a) ? a.port() : 0;
}

void UDPSocket::setUseTosLowDelay(bool on) { gUseTosLowDelay = on; }
bool UDPSocket::getUseTosLowDelay() { return gUseTosLowDelay; }

// ---- SocketManager -------------------------------------------------------------------------

std::string SocketManager::getHostName() {
    // The buffer starts zeroed and its last byte is kept from gethostname(), so the name is
    // terminated even if it was cut.
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0) return std::string();
    return name;
}

// The caller owns the returned socket. An empty or unresolved address, or a socket that cannot be
// opened, gives null.
ISocket* SocketManager::connect(const std::string& address, bool blocking) {
    if (address.empty()) return nullptr;
    auto* socket = new UDPSocket();
    ISocket::Address peer;
    if (socket->nameToAddress(address, &peer, nullptr) != 0 || !socket->connect(peer, blocking)) {
        delete socket;
        return nullptr;
    }
    return socket;
}

ISocket* SocketManager::listen(const std::string& address, bool blocking) {
    auto* socket = new UDPSocket();
    if (!socket->listen(address, blocking)) {
        delete socket;
        return nullptr;
    }
    return socket;
}

ISocket* SocketManager::createSocket() {
    auto* socket = new UDPSocket();
    if (!socket->create(false)) {
        delete socket;
        return nullptr;
    }
    return socket;
}

// Returns how many of `sockets` are readable, 0 on a timeout or when only watched descriptors woke
// it, and a negative value when select() failed. Readable watched descriptors are stored for
// takeReadableWatched().
int SocketManager::sleep(std::vector<ISocket*>& sockets, float seconds) {
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    // Rounded up to the microsecond: a wait that timed out has lasted at least what was asked.
    const auto micros = static_cast<int64_t>(std::ceil(static_cast<double>(seconds) * 1e6));
    timeval timeout{};
    timeout.tv_sec = static_cast<time_t>(micros / 1000000);
    timeout.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    fd_set readSet;
    FD_ZERO(&readSet);
    int highest = 0;
    // select cannot watch descriptors at or above FD_SETSIZE.
    auto add = [&](int fd) {
        // FD_SET beyond the set's size would write outside it, so such a descriptor is left out
        // and cannot end the wait.
        if (fd < 0 || fd >= FD_SETSIZE) return false;
        FD_SET(fd, &readSet);
        if (fd + 1 > highest) highest = fd + 1;
        return true;
    };
    bool watching = false;
    // A watched descriptor already reported as readable is left out until it is collected; it
    // would otherwise end each sleep at once.
    for (int fd : mWatched)
        if (std::find(mReadableWatched.begin(), mReadableWatched.end(), fd) == mReadableWatched.end())
            watching |= add(fd);
    for (ISocket* s : sockets) {
        auto* udp = dynamic_cast<UDPSocket*>(s);
        if (udp != nullptr) add(udp->getDescriptor());
    }
    // With nothing to watch, select() looks at an empty set and serves as a plain timed sleep.
    if (highest == 0) highest = 1;
    const int ready = ::select(highest, &readSet, nullptr, nullptr, &timeout);
    if (ready <= 0 || !watching) return ready;
    int socketsReady = ready;
    for (int fd : mWatched) {
        if (fd < 0 || fd >= FD_SETSIZE || !FD_ISSET(fd, &readSet)) continue;
        // select() counts a descriptor once even if it is listed twice in mWatched, so it may be
        // subtracted only once.
        if (std::find(mReadableWatched.begin(), mReadableWatched.end(), fd) != mReadableWatched.end()) continue;
        mReadableWatched.push_back(fd);
        --socketsReady;
    }
    return socketsReady;
}

// Swapping empties the stored list, which also puts these descriptors back under watch in the next
// sleep.
std::vector<int> SocketManager::takeReadableWatched() {
    std::vector<int> readable;
    readable.swap(mReadableWatched);
    return readable;
}

}  // namespace vosk::network

namespace vosk::zarn::io {

vosk::network::ISocketManager* socketManager = nullptr;

void setSocketManager() {
    // Deleting null does nothing, so the first call works too. Pointers taken from an earlier
    // manager are invalid after this.
    delete socketManager;
    socketManager = new vosk::network::SocketManager();
}

}  // namespace vosk::zarn::io
