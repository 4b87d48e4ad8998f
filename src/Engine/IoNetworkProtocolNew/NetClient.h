#pragma once
// The transport's client side: connects to one server, keeps one connection, pings, aligns its
// clock with the server's and can receive on a thread of its own.
#include <atomic>
#include <memory>

#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/INetClient.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"
#include "Engine/IoNetworkProtocolNew/U32Timer.h"

namespace vosk::network {
class DatagramBatch;
class UDPSocket;
}  // namespace vosk::network

namespace vosk::zarn::io {

class NetClient : public INetClient, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override;
    static vosk::zarn::IBase* create(uint32_t iid, vosk::zarn::IBase* outer);

    NetClient();
    ~NetClient() override;

    PResult init(bool useReceiveThread) override;
    PResult connect(const std::string& address, uint32_t port, bool blocking, const std::string& password,
                    uint32_t timeOut, const std::string& reconnectPassword) override;
    void shutDown() override;
    PResult closeConnection(uint32_t reason) override;
    PResult bufferPacket(const unsigned char* bytes, uint32_t length, uint32_t flags) override;
    PResult bufferPacket(BitStream* stream, uint32_t flags) override;
    PResult send() override;
    bool getPacketDeliveryStatus(bool& delivered) override;
    PResult receive(unsigned char* buffer, uint32_t& length) override;
    PResult receive(BitStream* stream) override;
    // The receive step. A pass of calls until PRNoPacket takes the datagrams that were waiting
    // when it read the socket (one system call reads several).
    PResult update() override;
    void setConnectionTimeOut(uint32_t ms) override { mConnectionTimeOut = ms; }
    uint32_t getConnectionTimeOut() const override { return mConnectionTimeOut; }
    void setVersion(uint32_t version) override { mVersion = version; }
    uint32_t getVersion() const override { return mVersion; }
    uint32_t getTime() const override { return mClock.getTime(); }
    // The clock start-up hands down; set before init (the transport's time starts again).
    void setClock(const vosk::zarn::Clock& clock) { mClock.setClock(clock); }
    uint32_t getMaxPacketSize() const override { return kMaxPacketSize; }
    float getPacketDropRatio() const override;
    void setPacketDropRatio(float ratio) override;
    void setStatsGatheringEnabled(bool on) override;
    bool getStatsGatheringEnabled() const override;
    bool getIsConnected() const override;
    bool getPing(int& ms) override;
    bool getConnectionStatus(ConnectionStatus& status) override;

    void enableTimeSync(uint32_t threshold, uint32_t interval);
    void disableTimeSync();
    bool isTimeSyncCalibrated() const;
    bool getServerAddress(std::string& text, uint32_t& port) { return false; }
    bool getLocalAddress(std::string& text, uint32_t& port) { return false; }
    // Clock alignment from one ping response.
    void updateTimeSync(uint32_t roundTrip, uint32_t serverTime, uint32_t clientTime);
    uint32_t getLocalTime() const { return mClock.getLocalTime(); }
    int32_t getClockOffset() const { return mClock.getOffset(); }
    int getConnectionId() const { return mConnectionId; }
    SWConnection* getConnection() const { return mConnection.get(); }
    // The socket all datagrams go through; null before a connect.
    vosk::network::ISocket* getSocket() const { return mActiveSocket; }
    uint32_t getSyncPingInterval() const { return mSyncPingInterval; }

    // The receive thread's body.
    friend unsigned long _clientReceiveThread(void* client);

private:
    PResult connectStep(const std::string& address, uint32_t port, bool blocking, const std::string& password,
                        uint32_t timeOut, const std::string& reconnectPassword);
    PResult sendAcceptAck();
    void dropSocket();
    // The next datagram: what is left of the last batch read, else what the socket holds. Returns
    // its length (0: none) and points `p` at it; the socket's peer address is its sender, as after
    // receiveFrom. With `endOfPass`, once a batch that emptied the socket is used up the next call
    // answers none without reading, and the call after it reads again.
    int nextDatagram(const unsigned char*& p, bool endOfPass);
    bool holdsDatagrams() const;
    bool startReceiveThread();
    void endReceiveThread();
    // The disconnect datagrams of closeConnection, for callers that hold the lock already.
    PResult sendDisconnect(uint32_t reason);
    // The server acknowledged datagrams never sent: tell it we leave and report the disconnect.
    void dropBrokenServer();

    uint32_t mSyncThreshold = 0;
    uint32_t mSyncPingInterval = 0;
    bool mTimeSyncEnabled = false;
    bool mTimeSyncCalibrated = false;
    uint32_t mRoundTripSamples[32] = {};
    uint32_t mSampleIndex = 0;
    int mConnectionId = 0;
    uint32_t mVersion = 0;
    std::atomic<uint32_t> mConnectionTimeOut{30000};
    uint32_t mRequestSentTime = 0;
    bool mRequestPending = false;
    int mAttemptsLeft = 0;
    std::unique_ptr<SWConnection> mConnection;
    std::unique_ptr<unsigned char[]> mReceiveBuffer;
    // Datagrams read together; used while the socket is a UDP socket.
    std::unique_ptr<vosk::network::DatagramBatch> mBatch;
    vosk::network::UDPSocket* mBatchSocket = nullptr;
    int mBatchNext = 0;
    bool mBatchEmptied = false;
    vosk::network::ISocket* mActiveSocket = nullptr;
    vosk::network::ISocket* mUdpSocket = nullptr;
    // The server's address: datagrams from any other sender are dropped.
    vosk::network::ISocket::Address mServerPeer;
    U32Timer mClock;
    std::unique_ptr<unsigned char[]> mBlockBuffer;
    bool mInitialised = false;
    bool mUseReceiveThread = true;
    void* mMutex = nullptr;
    void* mReceiveThread = nullptr;
    std::atomic<bool> mStop{false};
};

unsigned long _clientReceiveThread(void* client);

}  // namespace vosk::zarn::io
