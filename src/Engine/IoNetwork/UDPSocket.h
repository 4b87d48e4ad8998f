#pragma once
// The BSD-socket implementation of ISocket, the socket manager, and the bad-network simulator.
#include <cstdint>
#include <memory>

#include "Engine/IoNetwork/ISocket.h"

namespace vosk::network {

// Room for the datagrams one system call reads (UDPSocket::receiveBatch): `capacity` datagrams of
// at most `size` bytes each, longer ones cut to that size as receiveFrom cuts them.
class DatagramBatch {
public:
    DatagramBatch(int capacity, int size);
    ~DatagramBatch();
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    int capacity() const { return mCapacity; }
    // The datagrams of the last read, in the order they arrived.
    int count() const { return mCount; }
    const unsigned char* data(int i) const { return mBytes.get() + static_cast<size_t>(i) * mSize; }
    int length(int i) const { return mLengths[i]; }
    const ISocket::Address& sender(int i) const { return mSenders[i]; }
    // How long (nanoseconds) the datagram had waited when it was read, on a socket that takes the
    // arrival times (UDPSocket::setArrivalTimes); 0 otherwise.
    int64_t age(int i) const { return mAges[i]; }
    void clear() { mCount = 0; }

private:
    friend class UDPSocket;
    struct Headers;  // the system's message headers, one per datagram
    int mCapacity, mSize, mCount = 0;
    std::unique_ptr<unsigned char[]> mBytes;
    std::unique_ptr<int[]> mLengths;
    std::unique_ptr<ISocket::Address[]> mSenders;
    std::unique_ptr<int64_t[]> mAges;
    std::unique_ptr<Headers> mHeaders;
};

// Opened around a stretch of work (the server's frame, one pass over its socket): what the
// sockets that batch their sends (UDPSocket::setBatchedSends) send meanwhile on this thread is
// held, and each such socket's datagrams leave together when the outermost batch on the thread
// closes, in the order they were sent (sooner when a socket holds as many as one system call
// takes). Nothing is held while no batch is open.
class SendBatch {
public:
    SendBatch();
    ~SendBatch();
    SendBatch(const SendBatch&) = delete;
    SendBatch& operator=(const SendBatch&) = delete;
};

class UDPSocket : public ISocket {
public:
    UDPSocket();
    ~UDPSocket() override;

    void close() override;
    bool send(const unsigned char* data, int length) override;
    int receiveFrom(unsigned char* buffer, int size) override;
    int receive(unsigned char* buffer, int size) override;
    // Reads every datagram waiting, up to the batch's capacity, in one system call and without
    // waiting; returns how many (the batch's count): fewer than its capacity, the socket was empty.
    // An empty datagram is there with length 0. The peer address becomes the last sender's, as
    // after receiveFrom.
    int receiveBatch(DatagramBatch& batch);
    // Whether the system notes each datagram's arrival time, which receiveBatch gives as its age.
    bool setArrivalTimes(bool on);
    // Asks the system to hold up to `bytes` of datagrams that wait to be read (it may hold less:
    // its own limit caps it); the size it holds, or -1 when the socket is closed.
    int setReceiveBufferSize(int bytes);
    bool setBroadcast(unsigned short port) override;
    void setPeerAddress(const Address& address) override;
    const Address& getPeerAddress() const override;
    unsigned int getChallengeIp(const Address& address) const override;
    bool stringToNameAndPort(const std::string& text, std::string* name, unsigned short* port) override;
    int nameToAddress(const std::string& text, Address* out, std::list<Address>* others) override;
    bool addressToString(const Address& address, std::string* out) override;
    bool equalAddress(const Address* a, const Address* b) const override;
    bool equalAddressAndPort(const Address* a, const Address* b) const override;
    bool getPacketInfo(PacketInfo* info) override;
    bool getBlockingMode() const override;
    bool setBlockingMode(bool blocking) override;

    // Opens a socket bound to any address on an ephemeral port.
    bool create(bool blocking);
    // Binds to a "host:port" text (dotted-decimal host or empty for any address; no name lookup).
    bool listen(const std::string& address, bool blocking);
    // The address such a text names; false when its host is not a dotted-decimal address.
    static bool listenAddress(const std::string& address, Address* out);
    // Binds `second` beside this listening socket, to the same address and port, and has the
    // system hand each datagram that comes there to one of the two by the high four bits of its
    // byte `offset` (its kind): `second` takes the kinds whose bits are set in `toSecond` (bit k for
    // kind k), this socket the others and every datagram too short to have that byte. Both are
    // bound with SO_REUSEPORT, which only sockets of this user may join; a socket that joins the
    // group later, on the same address, is handed none of its datagrams. The port is let go for the
    // moment the two take to bind it: when the system's socket diagnostics show another socket on
    // the port before the second is bound, or beside the two once both are, both are closed (the
    // descriptor -1), an error names the port, and false is returned. When the system cannot steer
    // datagrams so (or its diagnostics cannot tell), this socket is bound again as it was (its
    // descriptor -1 should even that fail) and false is returned, with the reason in `why` when
    // given.
    bool shareByKind(UDPSocket& second, int offset, uint16_t toSecond, std::string* why = nullptr);
    // Has the system steer the datagrams of this socket's port again as shareByKind does, for a
    // pair of sockets that already share it (taken over from the run before); false when it
    // refuses.
    bool steerSharedPort(int offset, uint16_t toSecond);
    // Gives the descriptor up without closing it (what the socket holds is sent first): -1 when
    // it has none. The socket is closed from then on.
    int release();
    // Takes a bound UDP socket's descriptor in place of its own, in this socket's blocking mode.
    bool adopt(int descriptor);
    // create(false) and then the peer address; always non-blocking.
    bool connect(const Address& peer, bool blocking);
    unsigned int getNumSent() const { return mNumSent; }
    // Whether what this socket sends while a SendBatch is open waits for the batch's end, to go
    // out in as few system calls as the system allows. A socket that batches is used and closed
    // on one thread; closing it sends what it holds.
    void setBatchedSends(bool on);
    // Sends what the socket holds, in order. A datagram the system refuses is dropped, as a
    // single send's would be, and counted; the ones after it still go.
    void flushSends();
    unsigned int getSendFailures() const { return mSendFailures; }
    // Datagrams held now.
    int heldSends() const;
    float getPacketDropRatio() const;
    void setPacketDropRatio(float ratio);
    bool getNonLocalInterfaceList(std::vector<Address>& out);

    int getDescriptor() const { return mDescriptor; }
    // The bound local address (for tests and for the server's own reports).
    bool getLocalAddress(Address* out) const;
    uint16_t getLocalPort() const;

    // The server setting that asks listening sockets for the low-delay type of service;
    // start-up sets it from its settings.
    static void setUseTosLowDelay(bool on);
    static bool getUseTosLowDelay();

private:
    struct HeldSends;  // the datagrams held for one system call
    void hold(const Address& to, const unsigned char* data, int length);
    // Takes a new descriptor bound to `at` (shared: with SO_REUSEPORT) in this socket's blocking
    // mode and type of service; false (nothing taken) when it cannot be bound.
    bool bindAt(const Address& at, bool shared);

    int mDescriptor = -1;
    Address mBroadcastAddress;
    bool mBroadcast = false;
    Address mPeerAddress;
    bool mBlocking = false;
    float mPassPercentage = 100.0f;
    unsigned int mNumSent = 0;
    bool mBatchedSends = false;
    unsigned int mSendFailures = 0;
    std::unique_ptr<HeldSends> mHeld;
};

class SocketManager : public ISocketManager {
public:
    ~SocketManager() override { close(); }
    bool init() override { return true; }
    void close() override {}
    std::string getHostName() override;
    ISocket* connect(const std::string& address, bool blocking) override;
    ISocket* listen(const std::string& address, bool blocking) override;
    ISocket* createSocket() override;
    bool isInitialized() override { return true; }
    bool isLinkActive() override { return true; }
    int sleep(std::vector<ISocket*>& sockets, float seconds) override;
    void setWatched(const std::vector<int>& descriptors) override { mWatched = descriptors; }
    std::vector<int> takeReadableWatched() override;

private:
    std::vector<int> mWatched;
    std::vector<int> mReadableWatched;  // seen readable, not handed out yet: left out of the waits
};

}  // namespace vosk::network
