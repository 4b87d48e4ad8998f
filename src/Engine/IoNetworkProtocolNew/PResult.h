#pragma once
// The result code of every transport operation; denial and disconnect datagrams carry these values.
#include <cstdint>
#include <iosfwd>

namespace vosk::zarn::io {

enum PResult : int32_t {
    PROk = 0,
    PRNewConnection = 1,
    PRServerIsFull = 2,
    PRConnectFailed = 4,
    PRInvalidParam = 5,
    PRSocketFailed = 6,
    PRAllocFailed = 7,
    PRNoPacket = 8,
    PRFailed = 9,
    PRTimeOut = 10,
    PRIgnored = 11,
    PRSystem = 12,
    PRDisconnect = 13,
    PRRecvBufferOverflow = 14,
    PRSendBufferOverflow = 15,
    PRPacketTooBig = 16,
    PRInvalidPassword = 17,
    PRConnecting = 18,
};

// Reasons without names of their own.
inline constexpr int32_t kReasonKicked = 21;
inline constexpr int32_t kReasonBanned = 22;
inline constexpr int32_t kReasonOlderVersion = 23;
inline constexpr int32_t kReasonNewerVersion = 24;
// The server gave the id of the client's accept to another client that proved first: the client
// asks again (a new connect) and is offered an id of its own.
inline constexpr int32_t kReasonIdTaken = 26;

// The value's name, or "Unknown".
const char* resultName(PResult result);
std::ostream& operator<<(std::ostream& out, PResult result);

}  // namespace vosk::zarn::io
