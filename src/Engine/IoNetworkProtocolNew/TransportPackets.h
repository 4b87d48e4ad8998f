#pragma once
// The transport's datagram format: a 7-byte little-endian header (source id; sequence,
// acknowledged sequence and kind in one 16-bit word; acknowledgement mask) and the fixed
// layouts of each kind. Everything is written and read byte by byte.
#include <cstdint>
#include <cstring>
#include <string>

namespace vosk::zarn::io {

inline constexpr uint32_t kMaxPacketSize = 1472;
inline constexpr uint32_t kHeaderSize = 7;
inline constexpr uint32_t kDataHeaderSize = 9;
inline constexpr uint32_t kMaxBlockSize = kMaxPacketSize - kDataHeaderSize;  // 1463
inline constexpr uint32_t kProtocolVersion = 0x1002;

enum PacketKind : uint8_t {
    KindConnectRequest = 1,
    KindConnectAccept = 2,
    KindConnectDenied = 3,
    KindConnectAcceptAck = 4,
    KindDisconnect = 5,
    KindPingRequest = 7,
    KindPingResponse = 8,
    KindServerInfoRequest = 9,
    KindServerInfo = 10,
    KindData = 15,
};

// Exact sizes of the fixed-size kinds.
inline constexpr uint32_t kConnectRequestSize = 84;
inline constexpr uint32_t kConnectAcceptSize = 13;
inline constexpr uint32_t kConnectDeniedSize = 16;
inline constexpr uint32_t kConnectAcceptAckSize = 8;
inline constexpr uint32_t kDisconnectSize = 12;
inline constexpr uint32_t kPingRequestSize = 13;
inline constexpr uint32_t kPingResponseSize = 17;
inline constexpr uint32_t kServerInfoSize = 136;
inline constexpr uint32_t kServerNameSize = 128;

inline void putU16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void putU32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}
inline uint32_t getU16(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
inline uint32_t getU32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct PacketHeader {
    uint8_t sourceId = 0;
    uint8_t sequence = 0;     // 6 bits
    uint8_t ackSequence = 0;  // 6 bits
    uint8_t kind = 0;         // 4 bits
    uint32_t ackMask = 0;

    void write(unsigned char* p) const {
        p[0] = sourceId;
        putU16(p + 1, (sequence & 63u) | ((ackSequence & 63u) << 6) | ((kind & 15u) << 12));
        putU32(p + 3, ackMask);
    }
    // The caller has checked that at least 7 bytes are there.
    static PacketHeader read(const unsigned char* p) {
        PacketHeader h;
        uint32_t word = getU16(p + 1);
        h.sourceId = p[0];
        h.sequence = static_cast<uint8_t>(word & 63u);
        h.ackSequence = static_cast<uint8_t>((word >> 6) & 63u);
        h.kind = static_cast<uint8_t>((word >> 12) & 15u);
        h.ackMask = getU32(p + 3);
        return h;
    }
};

inline uint8_t packetKind(const unsigned char* p) { return static_cast<uint8_t>(p[2] >> 4); }

// Overwrites only the acknowledged sequence (bits 6-11 of bytes 1-2) and the mask.
inline void stampAck(unsigned char* p, uint32_t ackSequence, uint32_t mask) {
    uint32_t word = getU16(p + 1);
    word = (word & ~(63u << 6)) | ((ackSequence & 63u) << 6);
    putU16(p + 1, word);
    putU32(p + 3, mask);
}
inline void stampSequence(unsigned char* p, uint32_t sequence) {
    uint32_t word = getU16(p + 1);
    putU16(p + 1, (word & ~63u) | (sequence & 63u));
}

// Zero-padded copy of at most `width` bytes of text.
inline void putText(unsigned char* p, const std::string& text, size_t width) {
    std::memset(p, 0, width);
    std::memcpy(p, text.data(), text.size() < width ? text.size() : width);
}
// Text up to the first zero byte, at most `width` bytes.
inline std::string getText(const unsigned char* p, size_t width) {
    size_t n = 0;
    while (n < width && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// ---- Builders of the fixed-size kinds (buffer of the kind's size) ----

inline void buildConnectRequest(unsigned char* p, uint32_t gameVersion, const std::string& password,
                                const std::string& reconnectPassword) {
    std::memset(p, 0, kConnectRequestSize);
    PacketHeader h;
    h.sourceId = 1;
    h.kind = KindConnectRequest;
    h.write(p);
    putU32(p + 8, kProtocolVersion);
    putU32(p + 12, gameVersion);
    putText(p + 16, password.substr(0, 31), 32);
    putText(p + 80, reconnectPassword.substr(0, 4), 4);
}

inline void buildConnectAccept(unsigned char* p, uint8_t id, uint32_t serverTime) {
    std::memset(p, 0, kConnectAcceptSize);
    PacketHeader h;
    h.kind = KindConnectAccept;
    h.write(p);
    p[8] = id;
    putU32(p + 9, serverTime);
}

inline void buildConnectDenied(unsigned char* p, uint32_t reason) {
    std::memset(p, 0, kConnectDeniedSize);
    PacketHeader h;
    h.kind = KindConnectDenied;
    h.write(p);
    putU32(p + 8, reason);
}

inline void buildConnectAcceptAck(unsigned char* p, uint8_t id) {
    std::memset(p, 0, kConnectAcceptAckSize);
    PacketHeader h;
    h.sourceId = id;
    h.kind = KindConnectAcceptAck;
    h.write(p);
}

inline void buildDisconnect(unsigned char* p, uint8_t sourceId, uint32_t reason) {
    std::memset(p, 0, kDisconnectSize);
    PacketHeader h;
    h.sourceId = sourceId;
    h.kind = KindDisconnect;
    h.write(p);
    putU32(p + 8, reason);
}

inline void buildServerInfo(unsigned char* p, const std::string& name) {
    std::memset(p, 0, kServerInfoSize);
    PacketHeader h;
    h.sourceId = 1;
    h.kind = KindServerInfo;
    h.write(p);
    putText(p + 8, name, kServerNameSize);
}

// Ping datagrams as the caller prepares them; the connection completes the sequence fields.
struct PingRequestPacket {
    uint8_t sourceId = 0;
    uint32_t time = 0;
};
struct PingResponsePacket {
    uint8_t sourceId = 0;
    uint32_t echoedTime = 0;
    uint32_t responderTime = 0;
};

}  // namespace vosk::zarn::io
