#pragma once
// The BSD-socket implementation of ISocket, the socket manager, and the bad-network simulator.
#include "Engine/IoNetwork/ISocket.h"

namespace vosk::network {

class UDPSocket : public ISocket {
public:
    UDPSocket();
    ~UDPSocket() override;

    void close() override;
    bool send(const unsigned char* data, int length) override;
    int receiveFrom(unsigned char* buffer, int size) override;
    int receive(unsigned char* buffer, int size) override;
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
    // create(false) and then the peer address; always non-blocking.
    bool connect(const Address& peer, bool blocking);
    unsigned int getNumSent() const { return mNumSent; }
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
    int mDescriptor = -1;
    Address mBroadcastAddress;
    bool mBroadcast = false;
    Address mPeerAddress;
    bool mBlocking = false;
    float mPassPercentage = 100.0f;
    unsigned int mNumSent = 0;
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
};

}  // namespace vosk::network
