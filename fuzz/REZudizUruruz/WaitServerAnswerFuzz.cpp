// Feeds arbitrary datagrams to the server wait's answer check, at most the receive buffer's size
// as the socket would deliver them, and holds it to its rule: more than 6 bytes and kind 0xA make
// an answer, of the exact server-info size or not.
#include <cstddef>
#include <cstdint>

#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/WaitServer.h"

using vosk::qv::ServerAnswer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > vosk::qv::WaitServer::kBufferSize) size = vosk::qv::WaitServer::kBufferSize;
    const ServerAnswer answer = vosk::qv::classifyServerAnswer(data, size);
    ServerAnswer expected = ServerAnswer::TooSmall;
    if (size > 6)
        expected = (data[2] >> 4) != vosk::zarn::io::KindServerInfo ? ServerAnswer::Other
                   : size == vosk::zarn::io::kServerInfoSize        ? ServerAnswer::ServerInfo
                                                                    : ServerAnswer::ServerInfoOddSize;
    if (answer != expected) __builtin_trap();
    return 0;
}
