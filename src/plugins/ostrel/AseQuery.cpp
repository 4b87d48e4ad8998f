#include "plugins/ostrel/AseQuery.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Engine/Core/PlayerText.h"
#include "Engine/Core/ReplyBudget.h"
#include "plugins/ostrel/AseMaster.h"

const char* ASEQuery_error = "";

namespace vosk::matchmaking::ase {

namespace {

constexpr int kAttempts = 8;
constexpr int kBindAttempts = 64;
constexpr int kBindAttemptsOnAddress = 33;
constexpr size_t kReceiveLength = 4096;
constexpr size_t kReplyLimit = 6144;
constexpr size_t kMaxPing = 19;
constexpr size_t kVerifyLength = 9;
constexpr size_t kWholeReply = 1363;
constexpr size_t kPieceBody = 1356;
constexpr size_t kMaxText = 254;
const char kGameIdentifier[8] = "korrin";

bool initialised = false;
int query_socket = -1;
bool polled_mode = false;
int game_port = 0;
int query_port = 0;
bool reporting = false;
uint8_t reply_buffer[8192];
size_t write_position = 0;
uint32_t split_group = 0;
vosk::zarn::ReplyBudget reply_budget{vosk::zarn::ReplyBudget::kQueryPort};

uint32_t budgetMs() { return static_cast<uint32_t>(static_cast<uint64_t>(clockMs())); }

// Whether a room to write a block is left: the write position lies at or before the limit.
bool roomForBlock() { return write_position + 1 <= kReplyLimit; }

// A text as one length-prefixed field: longer ones are cut to kMaxText bytes, never inside a UTF-8
// character.
void appendText(const char* text) {
    const size_t length = text != nullptr ? vosk::zarn::utf8CutLength(text, strnlen(text, kMaxText + 1), kMaxText) : 0;
    reply_buffer[write_position] = static_cast<uint8_t>(length + 1);
    if (length > 0) std::memcpy(reply_buffer + write_position + 1, text, length);
    write_position += length + 1;
}

void appendNumber(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    appendText(text);
}

void sendBytes(const uint8_t* data, size_t length, const sockaddr_in& to) {
    sendto(query_socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// The reply of `length` bytes at the start of the buffer: whole, or in pieces of one group.
size_t sendReply(size_t length, const sockaddr_in& to) {
    if (length <= kWholeReply) {
        sendBytes(reply_buffer, length, to);
        return length;
    }
    const uint8_t* address = reinterpret_cast<const uint8_t*>(&to.sin_addr.s_addr);
    const uint32_t sender = static_cast<uint32_t>(address[0]) | static_cast<uint32_t>(address[1]) << 8 |
                            static_cast<uint32_t>(address[2]) << 16 | static_cast<uint32_t>(address[3]) << 24;
    split_group += 11u + sender + static_cast<uint32_t>(heartbeatDueTime());
    const uint8_t group[4] = {static_cast<uint8_t>(split_group), static_cast<uint8_t>(split_group >> 8),
                              static_cast<uint8_t>(split_group >> 16), static_cast<uint8_t>(split_group >> 24)};
    const uint8_t* body = reply_buffer + 4;
    const size_t bodyLength = length - 4;
    uint8_t piece[4 + kPieceBody + 4];
    size_t sent = 0;
    size_t done = 0;
    for (int k = 0;; ++k) {
        const size_t part = bodyLength - done < kPieceBody ? bodyLength - done : kPieceBody;
        piece[0] = 'E';
        piece[1] = 'Y';
        piece[2] = 'E';
        piece[3] = static_cast<uint8_t>('1' + k);
        size_t used = 4;
        if (part > 0) {
            std::memcpy(piece + used, body + done, part);
            used += part;
        } else {
            piece[used++] = 0;  // the body was a whole number of pieces
        }
        std::memcpy(piece + used, group, sizeof group);
        used += sizeof group;
        sendBytes(piece, used, to);
        sent += used;
        if (part == 0 || part < kPieceBody) break;
        done += part;
    }
    return sent;
}

size_t answerStatus(const sockaddr_in& sender) {
    std::memcpy(reply_buffer, "EYE1", 4);
    write_position = 4;
    appendText(kGameIdentifier);
    appendNumber(game_port);
    ASEQuery_wantstatus();
    ASEQuery_wantrules();
    reply_buffer[write_position++] = 1;
    ASEQuery_wantplayers();
    return sendReply(write_position, sender);
}

}  // namespace

namespace {

// The query's answer, when the query asks for one: its first byte and the conditions of its kind.
bool answered(const uint8_t* data, size_t size, const sockaddr_in& sender) {
    if (size == 0) return false;
    uint32_t master = 0;
    return (data[0] == 'p' && size <= kMaxPing) || data[0] == 's' ||
           (data[0] == 'v' && size == kVerifyLength && primaryMasterAddress(master) &&
            std::memcmp(&master, &sender.sin_addr.s_addr, 3) == 0);
}

}  // namespace

size_t answerQueryUnbudgeted(const uint8_t* data, size_t size, const sockaddr_in& sender) {
    if (query_socket == -1 || !answered(data, size, sender)) return 0;
    if (data[0] == 'p') {
        uint8_t echo[kMaxPing];
        std::memcpy(echo, data, size);
        echo[0] = 'P';
        sendBytes(echo, size, sender);
        return size;
    }
    if (data[0] == 's') return answerStatus(sender);
    const uint32_t answer = verificationAnswer(data + 1);
    const uint8_t reply[5] = {'V', static_cast<uint8_t>(answer), static_cast<uint8_t>(answer >> 8),
                              static_cast<uint8_t>(answer >> 16), static_cast<uint8_t>(answer >> 24)};
    sendBytes(reply, sizeof reply, sender);
    return sizeof reply;
}

void answerQuery(const uint8_t* data, size_t size, const sockaddr_in& sender) {
    if (query_socket == -1 || !answered(data, size, sender)) return;
    const uint32_t from = ntohl(sender.sin_addr.s_addr);
    const uint32_t now = budgetMs();
    if (!reply_budget.allow(from, now)) {
        if (uint64_t refused = reply_budget.takeRefusalReport(now))
            std::fprintf(stderr, "Ostrel: %llu queries refused: reply budget spent\n",
                         static_cast<unsigned long long>(refused));
        return;
    }
    reply_budget.charge(from, answerQueryUnbudgeted(data, size, sender));
}

int queryPort() { return query_port; }

}  // namespace vosk::matchmaking::ase

using namespace vosk::matchmaking::ase;

int ASEQuery_initialize(int gamePort, int reportingWanted, const char* address) {
    if (initialised) close(query_socket);
    query_socket = -1;
    initialised = false;
    in_addr local{};
    local.s_addr = htonl(INADDR_ANY);
    bool specific =
        address != nullptr && inet_pton(AF_INET, address, &local) == 1 && local.s_addr != htonl(INADDR_BROADCAST);
    if (!specific) local.s_addr = htonl(INADDR_ANY);
    query_port = gamePort + kQueryPortOffset;
    game_port = gamePort;
    buildVerificationTable();
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        ASEQuery_error = "socket failed";
        return 0;
    }
    bool bound = false;
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        if (attempt == kBindAttemptsOnAddress && specific) {
            local.s_addr = htonl(INADDR_ANY);
            query_port = gamePort + kQueryPortOffset;
        } else if (attempt > 0) {
            ++query_port;
        }
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr = local;
        where.sin_port = htons(static_cast<uint16_t>(query_port & 0xFFFF));
        if (bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) {
            bound = true;
            break;
        }
    }
    if (bound && (query_port & 0xFFFF) == 0) {
        // Port 0: the system chose one, and that one is the query port.
        sockaddr_in self{};
        socklen_t size = sizeof self;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&self), &size) == 0) query_port = ntohs(self.sin_port);
    }
    if (!bound) {
        close(fd);
        ASEQuery_error = "bind failed";
        return 0;
    }
    bool nonBlocking = false;
    for (int attempt = 0; attempt < kAttempts && !nonBlocking; ++attempt) {
        const int flags = fcntl(fd, F_GETFL, 0);
        nonBlocking = flags != -1 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
    }
    polled_mode = !nonBlocking;
    query_socket = fd;
    reply_budget = vosk::zarn::ReplyBudget(vosk::zarn::ReplyBudget::kQueryPort);
    reporting = reportingWanted != 0 && resolveMasters();
    initialised = true;
    return 1;
}

int ASEQuery_init(int gamePort, int reportingWanted) { return ASEQuery_initialize(gamePort, reportingWanted, nullptr); }

int ASEQuery_check() {
    if (!initialised) {
        ASEQuery_error = "not initialized";
        return 0;
    }
    auto waiting = [] {
        pollfd p{query_socket, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    };
    if (polled_mode && !waiting()) return 1;
    for (;;) {
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        const ssize_t got = recvfrom(query_socket, reply_buffer, kReceiveLength, polled_mode ? 0 : MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&sender), &size);
        if (got <= 0 || size < sizeof sender || sender.sin_family != AF_INET) break;
        answerQuery(reply_buffer, static_cast<size_t>(got), sender);
        if (polled_mode && !waiting()) break;
    }
    return ASEQuery_beat();
}

int ASEQuery_beat() {
    if (!initialised) {
        ASEQuery_error = "not initialized";
        return 0;
    }
    if (reporting) heartbeatStep(query_socket, query_port, kGameIdentifier);
    return 1;
}

namespace vosk::matchmaking::ase {
int querySocket() { return initialised ? query_socket : -1; }
}  // namespace vosk::matchmaking::ase

int ASEQuery_shutdown() {
    if (!initialised) return 0;
    initialised = false;
    const int result = close(query_socket);
    query_socket = -1;
    return result;
}

void ASEQuery_status(const char* hostName, const char* gameType, const char* mapName, const char* version,
                     int passworded, int players, int maxPlayers) {
    if (!roomForBlock()) return;
    appendText(hostName);
    appendText(gameType);
    appendText(mapName);
    appendText(version);
    appendNumber(passworded);
    appendNumber(players);
    appendNumber(maxPlayers);
}

void ASEQuery_addrule(const char* key, const char* value) {
    if (!roomForBlock()) return;
    appendText(key);
    appendText(value);
}

void ASEQuery_addplayer(const char* name, const char* team, const char* skin, const char* score, const char* ping,
                        const char* time) {
    const char* fields[] = {name, team, skin, score, ping, time};
    uint8_t flags = 0;
    for (int f = 0; f < 6; ++f)
        if (fields[f] != nullptr) flags = static_cast<uint8_t>(flags | 1u << f);
    if (flags == 0 || !roomForBlock()) return;
    reply_buffer[write_position++] = flags;
    for (const char* field : fields)
        if (field != nullptr) appendText(field);
}
