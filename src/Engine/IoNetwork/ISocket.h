#pragma once
// The datagram socket interface through which the transport sends and receives, and the
// socket factory. IPv4 UDP only.
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace vosk::network {

class ISocket {
public:
    // An IPv4 socket address as the operating system keeps it: family (host order, 16 bits),
    // port (big-endian), four address bytes in network order, eight zero bytes.
    struct Address {
        static constexpr unsigned kSize = 16;
        unsigned char sockAddr[kSize] = {};
        unsigned char length = kSize;  // valid bytes of sockAddr, at most 16

        Address() = default;
        Address(const Address& other) { *this = other; }
        Address& operator=(const Address& other) {
            if (this == &other) return *this;
            if (other.length == kSize) {  // the usual whole address, in one fixed-size copy
                __builtin_memcpy(sockAddr, other.sockAddr, kSize);
                length = kSize;
                return *this;
            }
            unsigned n = other.length < kSize ? other.length : kSize;
            std::memcpy(sockAddr, other.sockAddr, n);
            length = static_cast<unsigned char>(n);
            return *this;
        }
        // The same peer: all 16 bytes equal.
        bool operator==(const Address& other) const {
            for (unsigned i = 0; i < kSize; ++i)
                if (sockAddr[i] != other.sockAddr[i]) return false;
            return true;
        }
        bool operator!=(const Address& other) const { return !(*this == other); }

        // Field helpers (the record's layout is fixed, so these read and write bytes).
        uint16_t family() const { return static_cast<uint16_t>(sockAddr[0] | (sockAddr[1] << 8)); }
        uint16_t port() const { return static_cast<uint16_t>((sockAddr[2] << 8) | sockAddr[3]); }  // host order
        uint32_t ipv4() const {  // host order: a.b.c.d gives 0xaabbccdd
            return (uint32_t(sockAddr[4]) << 24) | (uint32_t(sockAddr[5]) << 16) | (uint32_t(sockAddr[6]) << 8) |
                   uint32_t(sockAddr[7]);
        }
        void setFamily(uint16_t f) {
            sockAddr[0] = static_cast<unsigned char>(f & 0xFF);
            sockAddr[1] = static_cast<unsigned char>(f >> 8);
        }
        void setPort(uint16_t p) {
            sockAddr[2] = static_cast<unsigned char>(p >> 8);
            sockAddr[3] = static_cast<unsigned char>(p & 0xFF);
        }
        void setIpv4(uint32_t ip) {
            sockAddr[4] = static_cast<unsigned char>(ip >> 24);
            sockAddr[5] = static_cast<unsigned char>(ip >> 16);
            sockAddr[6] = static_cast<unsigned char>(ip >> 8);
            sockAddr[7] = static_cast<unsigned char>(ip);
        }
        // AF_INET, the given address and port, rest zero.
        static Address ipv4Address(uint32_t ip, uint16_t port);
    };

    struct PacketInfo {
        int32_t values[5] = {};
    };

    // Sockets may be destroyed through this interface (a decorator owns what it wraps).
    virtual ~ISocket() = default;

    virtual void close() = 0;
    virtual bool send(const unsigned char* data, int length) = 0;
    virtual int receiveFrom(unsigned char* buffer, int size) = 0;
    virtual int receive(unsigned char* buffer, int size) = 0;
    virtual bool setBroadcast(unsigned short port) = 0;
    virtual void setPeerAddress(const Address& address) = 0;
    virtual const Address& getPeerAddress() const = 0;
    virtual unsigned int getChallengeIp(const Address& address) const = 0;
    virtual bool stringToNameAndPort(const std::string& text, std::string* name, unsigned short* port) { return false; }
    // 0 done, 1 the host has no address, 2 a numeric address text longer than 15 characters.
    virtual int nameToAddress(const std::string& text, Address* out, std::list<Address>* others) = 0;
    virtual bool addressToString(const Address& address, std::string* out) = 0;
    virtual bool equalAddress(const Address* a, const Address* b) const = 0;
    virtual bool equalAddressAndPort(const Address* a, const Address* b) const = 0;
    virtual bool getPacketInfo(PacketInfo* info) = 0;
    virtual bool getBlockingMode() const = 0;
    virtual bool setBlockingMode(bool blocking) = 0;
};

class ISocketManager {
public:
    virtual ~ISocketManager() = default;

    virtual bool init() = 0;
    virtual void close() = 0;
    virtual std::string getHostName() = 0;
    // The caller owns every socket returned and deletes it.
    virtual ISocket* connect(const std::string& address, bool blocking) = 0;
    virtual ISocket* listen(const std::string& address, bool blocking) = 0;
    virtual ISocket* createSocket() = 0;
    virtual bool isInitialized() = 0;
    virtual bool isLinkActive() = 0;
    // Waits until one of the sockets is readable or the time is up; how many of them are readable
    // (a watched descriptor that ends the wait is not counted).
    virtual int sleep(std::vector<ISocket*>& sockets, float seconds) = 0;
    // Descriptors besides the sockets (the server-browser services' query sockets) that every wait
    // also watches: one becoming readable ends the wait, and it is watched no more until
    // takeReadableWatched has handed it out.
    virtual void setWatched(const std::vector<int>& descriptors) = 0;
    // The watched descriptors the waits saw readable since the last call.
    virtual std::vector<int> takeReadableWatched() = 0;
};

}  // namespace vosk::network

namespace vosk::zarn::io {
// The one socket manager of the process; set by setSocketManager.
extern vosk::network::ISocketManager* socketManager;
// Creates the socket manager and stores it in socketManager (replacing and deleting an earlier one).
void setSocketManager();
}  // namespace vosk::zarn::io
