#include "plugins/ostrel/AseMaster.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Core/Clock.h"
#include "Matchmaking/MasterSetting.h"
#include "plugins/ostrel/AseHandshake.h"
#include "plugins/ostrel/AseQuery.h"

namespace vosk::matchmaking::ase {

namespace {

constexpr int kMasterPort = 27900;
constexpr int32_t kFirstIntervalMs = 15000;
constexpr int32_t kLastDoubledIntervalMs = 1799999;
constexpr int32_t kFallbackGapAfterMs = 120000;
constexpr int32_t kFallbackGapMs = 86400000;

const vosk::zarn::Clock* time_source = nullptr;

int64_t hostMs() { return time_source != nullptr ? time_source->milliseconds() : 0; }
int64_t (*clock_source)() = hostMs;

struct Master {
    bool known = false;
    sockaddr_in address{};
};

Master primary_master;
Master secondary_master;
bool fallback_in_use = false;
int32_t interval_ms = kFirstIntervalMs;
int32_t due_ms = 0;  // lives from load to unload

uint8_t verification_table[256][8];
uint32_t generator_state = kGeneratorSeed;

// The stand-alone pair's own state.
struct StandAlone {
    bool enabled = false;
    int socket = -1;
    sockaddr_in master{};
    int64_t intervalSeconds = 5;
    int64_t dueSeconds = 0;
};
StandAlone stand_alone;

int32_t wrapping(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// The first IPv4 address of `host`, up to `tries` lookups.
bool lookUp(const std::string& host, int port, int tries, sockaddr_in& out) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) continue;
        out = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        out.sin_family = AF_INET;
        out.sin_port = htons(static_cast<uint16_t>(port));
        freeaddrinfo(found);
        return true;
    }
    return false;
}

// KORRIN_ASE_FALLBACK: a dotted IPv4 address with an optional port.
bool fallbackAddress(sockaddr_in& out) {
    std::string host;
    int port = kMasterPort;
    if (!hostAndPortFromEnvironment("KORRIN_ASE_FALLBACK", "Ostrel", kMasterPort, host, port)) return false;
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &out.sin_addr) != 1) {
        std::fprintf(stderr, "Ostrel: KORRIN_ASE_FALLBACK is not an IPv4 address; it is not used\n");
        return false;
    }
    return true;
}

void sendTo(int socket, const char* data, size_t length, const sockaddr_in& to) {
    sendto(socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

}  // namespace

int64_t clockMs() { return clock_source(); }

int32_t heartbeatClock() { return wrapping(clockMs() / 1000 * 1000); }

void setTimeSource(const vosk::zarn::Clock* clock) { time_source = clock; }

void setClock(int64_t (*clock)()) { clock_source = clock != nullptr ? clock : hostMs; }

int32_t heartbeatDueTime() { return due_ms; }

bool resolveMasters() {
    primary_master = Master{};
    secondary_master = Master{};
    std::string host;
    int port = kMasterPort;
    const bool named = hostAndPortFromEnvironment("KORRIN_ASE_MASTER", "Ostrel", kMasterPort, host, port);
    if (named) primary_master.known = lookUp(host, port, 2, primary_master.address);
    bool secondaryNamed = hostAndPortFromEnvironment("KORRIN_ASE_MASTER2", "Ostrel", kMasterPort, host, port);
    if (secondaryNamed) secondary_master.known = lookUp(host, port, 1, secondary_master.address);
    fallback_in_use = false;
    if (!primary_master.known && fallbackAddress(primary_master.address)) {
        primary_master.known = true;
        fallback_in_use = true;
    }
    if (named && fallback_in_use)
        std::fprintf(stderr, "Ostrel: KORRIN_ASE_MASTER could not be looked up; the fallback address stands in\n");
    interval_ms = kFirstIntervalMs;
    return primary_master.known || secondary_master.known;
}

void heartbeatStep(int socket, int queryPort, const char* gameName) {
    const int32_t now = heartbeatClock();
    if (due_ms == 0) due_ms = now;
    if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(due_ms)) < 0) return;
    char beat[64];
    const int length = std::snprintf(beat, sizeof beat, "\\hb\\%d\\%s", queryPort, gameName);
    due_ms = wrapping(static_cast<int64_t>(now) + interval_ms);
    if (interval_ms <= kLastDoubledIntervalMs) interval_ms *= 2;
    if (fallback_in_use && interval_ms == kFallbackGapAfterMs)
        due_ms = wrapping(static_cast<int64_t>(now) + kFallbackGapMs);
    if (length <= 0 || length >= static_cast<int>(sizeof beat)) return;
    if (secondary_master.known) sendTo(socket, beat, static_cast<size_t>(length), secondary_master.address);
    if (primary_master.known) sendTo(socket, beat, static_cast<size_t>(length), primary_master.address);
}

bool primaryMasterAddress(uint32_t& address) {
    if (!primary_master.known) return false;
    address = primary_master.address.sin_addr.s_addr;
    return true;
}

void buildVerificationTable() {
    for (int r = 0; r < 256; ++r) std::memset(verification_table[r], r, sizeof verification_table[r]);
    for (int r = 0; r < 256; ++r) {
        for (int c = 0; c < 8; ++c) {
            generator_state = generator_state * kGeneratorMultiplier + kGeneratorIncrement;
            const uint32_t draw = (generator_state >> 16) & 0x7FFFu;
            const int j = r + static_cast<int>(draw % static_cast<uint32_t>(256 - r));
            const uint8_t swap = verification_table[r][c];
            verification_table[r][c] = verification_table[j][c];
            verification_table[j][c] = swap;
        }
    }
}

uint32_t verificationAnswer(const uint8_t challenge[8]) {
    auto word = [](const uint8_t* bytes) {
        return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    };
    uint32_t first = kAnswerStartFirst;
    uint32_t second = kAnswerStartSecond;
    for (int n = 0; n < 8; ++n) {
        const uint8_t* row = verification_table[(first & 0xFFu) ^ challenge[n]];
        const uint32_t nextFirst = (first >> 8) ^ word(row) ^ ((second << 24) + kAnswerAddendFirst);
        const uint32_t nextSecond = (second >> 8) ^ word(row + 4) ^ ((first << 24) + kAnswerAddendSecond);
        first = nextFirst;
        second = nextSecond;
    }
    return first + second;
}

}  // namespace vosk::matchmaking::ase

using vosk::matchmaking::ase::stand_alone;

int ASEMaster_init(int createSocket) {
    std::string host;
    int port = 27900;
    sockaddr_in master{};
    if (!vosk::matchmaking::hostAndPortFromEnvironment("KORRIN_ASE_MASTER", "Ostrel", port, host, port) ||
        !vosk::matchmaking::ase::lookUp(host, port, 1, master)) {
        stand_alone.enabled = false;
        return 0;
    }
    stand_alone.master = master;
    stand_alone.enabled = true;
    if (createSocket != 0 && stand_alone.socket == -1) {
        stand_alone.socket = socket(AF_INET, SOCK_DGRAM, 0);
        if (stand_alone.socket < 0) {
            stand_alone.socket = -1;
            stand_alone.enabled = false;
        }
    }
    stand_alone.intervalSeconds = 5;
    return stand_alone.enabled ? 1 : 0;
}

int ASEMaster_heartbeat(int socket, int port, const char* gameName) {
    if (!stand_alone.enabled || (socket == -1 && stand_alone.socket == -1)) return -999;
    const int64_t now = vosk::matchmaking::ase::clockMs() / 1000;
    if (now < stand_alone.dueSeconds) return 0;
    char beat[128];
    int length =
        std::snprintf(beat, sizeof beat, "\\heartbeat\\%d\\gamename\\%s\\", port, gameName != nullptr ? gameName : "");
    if (length < 0) return -1;
    if (length >= static_cast<int>(sizeof beat)) length = static_cast<int>(sizeof beat) - 1;
    const int from = stand_alone.socket != -1 ? stand_alone.socket : socket;
    stand_alone.dueSeconds = now + stand_alone.intervalSeconds;
    if (stand_alone.intervalSeconds <= 299) stand_alone.intervalSeconds *= 2;
    return static_cast<int>(sendto(from, beat, static_cast<size_t>(length), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(&stand_alone.master), sizeof stand_alone.master));
}
