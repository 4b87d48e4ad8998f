#pragma once
// What each connection type gives a client: its update rate (packets per second) and its packet
// size (bytes). The table is filled once at start-up and never changed.
#include <array>
#include <cstdint>

#include "RERiruVodOrez/GameEnums.h"

namespace vosk::qv {

// Six 32-bit values per type; the server uses the update rate and the packet size. The others are
// kept at 0 so that a copy of the record is complete.
struct ConnectionTypeInfo {
    int32_t type = 0;
    int32_t updateRate = 0;
    int32_t unused2 = 0;
    int32_t packetSize = 0;
    int32_t unused4 = 0;
    int32_t unused5 = 0;
};

extern const std::array<ConnectionTypeInfo, CTNumTypes> g_connectionTypes;

}  // namespace vosk::qv
