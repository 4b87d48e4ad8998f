/*
 * Turns result codes into the text of their enumerator names through one switch, which the stream
 * operator shares.
 */
#include "Engine/IoNetworkProtocolNew/PResult.h"

#include <ostream>

namespace vosk::zarn::io {

// The strings returned are literals, so a caller may keep the pointer and must not free it.
const char* resultName(PResult result) {
    switch (result) {
        case PROk: return "PROk";
        case PRNewConnection: return "PRNewConnection";
        case PRServerIsFull: return "PRServerIsFull";
        case PRConnectFailed: return "PRConnectFailed";
        case PRInvalidParam: return "PRInvalidParam";
        case PRSocketFailed: return "PRSocketFailed";
        case PRAllocFailed: return "PRAllocFailed";
        case PRNoPacket: return "PRNoPacket";
        case PRFailed: return "PRFailed";
        case PRTimeOut: return "PRTimeOut";
        case PRIgnored: return "PRIgnored";
        case PRSystem: return "PRSystem";
        case PRDisconnect: return "PRDisconnect";
        case PRRecvBufferOverflow: return "PRRecvBufferOverflow";
        case PRSendBufferOverflow: return "PRSendBufferOverflow";
        case PRPacketTooBig: return "PRPacketTooBig";
        case PRInvalidPassword: return "PRInvalidPassword";
        case PRConnecting: return "PRConnecting";
    }
    // Reached by values without an enumerator: 3 is unassigned, and kReasonKicked (21) and its
    // neighbours, once cast to PResult, also end here.
    return "Unknown";
}

std::ostream& operator<<(std::ostream& out, PResult result) { return out << resultName(result); }

}  // namespace vosk::zarn::io
