/*
 * Answers text queries on a UDP socket and reports to a master server, using a record that holds
 * the socket, the callbacks and the timers. Incoming datagrams pass the reply budget, are searched
 * for known keywords, and have the matching sections gathered into a reply that is sent in
 * numbered datagrams. Heartbeats leave through the record's beat socket on a timer or when the
 * state changes. The default record, the master setting, the time source and the receive and value
 * buffers are shared without a lock, so calls must not overlap. The master has to be set before a
 * record is initialised.
 */
#include "plugins/quellar/QueryReport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Core/ReplyBudget.h"

// State of one query port. A bound_port of 0 marks a socket that belongs to the caller, which is
// neither read nor closed here. Both socket fields hold the same descriptor after either init
// function.
struct qr_record {
    int listen_socket = -1;
    int beat_socket = -1;
    char game_name[64] = {};
    char game_secret[128] = {};
    qr_callback_t on_basic = nullptr;
    qr_callback_t on_info = nullptr;
    qr_callback_t on_rules = nullptr;
    qr_callback_t on_players = nullptr;
    // 0 means that no heartbeat was sent yet, which makes one due at the next check.
    uint32_t last_beat_ms = 0;
    int reply_serial = 1;
    int reply_packet = 0;
    int bound_port = 0;
    // Counts from 1 to 10 while heartbeats go out at the quick period; 0 ends that phase.
    int8_t quick_beats = 1;
    bool has_master = false;
    sockaddr_in master_addr = {};
    void* cb_context = nullptr;
    vosk::zarn::ReplyBudget budget{vosk::zarn::ReplyBudget::kQueryPort};
};

namespace {

constexpr int kPacketLength = 1400;
// Gathered text stays at or below 1350 bytes, which leaves 50 for the query id. That needs at most
// 9 characters for "\queryid\", 10 for each positive number and 1 for the dot, 30 in all.
constexpr int kSplitLength = 1350;
// A longer datagram is cut to this length; the buffer has one more byte for the terminator.
constexpr int kReceiveLength = 255;
constexpr int kEchoLength = 50;
constexpr int kChallengeLength = 128;
constexpr uint32_t kQuickPeriodMs = 30000;
constexpr uint32_t kPeriodMs = 300000;

qr_record static_rec;
char qr_hostname[64] = "";
int qr_master_port = 27900;
char receive_buffer[kReceiveLength + 1];
// Two buffers used in turn: a value found stays valid through one more successful search and is
// overwritten by the one after that.
char value_buffers[2][256];
int next_value_buffer = 0;

const vosk::zarn::Clock* time_source = nullptr;

// The cut to 32 bits makes the time wrap after about 49.7 days, which the heartbeat check allows
// for.
uint32_t hostMs() { return time_source != nullptr ? static_cast<uint32_t>(time_source->milliseconds()) : 0u; }
uint32_t (*current_time)() = hostMs;

// Sections are answered in the order of this table, not in that of the query. The last entry has
// no comparison of its own in qr_parse_query but falls to the final else, so a new keyword needs a
// branch before it.
const char* const kKeywords[] = {"basic", "info", "rules", "players", "status", "packets", "echo", "secure"};

// One reply in the making: the pending datagram and where it goes.
struct Reply {
    qr_record* record;
    const sockaddr_in* sender;
    char packet[kPacketLength];
    int length;
};

qr_record* resolve(qr_t record) { return record != nullptr ? record : &static_rec; }

// An address in dotted form is taken directly; other names go through the system's resolver, which
// can block, and the first IPv4 address found is used.
bool qr_resolve_address(const char* name, int port, sockaddr_in* address) {
    std::memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<uint16_t>(port));
    if (name == nullptr || name[0] == '\0') {
        address->sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    if (inet_pton(AF_INET, name, &address->sin_addr) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
        address->sin_addr.s_addr = INADDR_NONE;
        return false;
    }
    address->sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

// Without `out` the default record is filled again, otherwise a new one is allocated that
// qr_shutdown deletes. A socket still held by the default record is not closed here, so it must be
// shut down before it is set up again.
qr_record* qr_setup_record(qr_t* out, int port, int listenSocket, int beatSocket, const char* gameName,
                           const char* secretKey, qr_callback_t basic, qr_callback_t info, qr_callback_t rules,
                           qr_callback_t players, void* userData) {
    qr_record* record = out != nullptr ? new qr_record : &static_rec;
    if (out != nullptr) *out = record;
    std::snprintf(record->game_name, sizeof record->game_name, "%s", gameName);
    std::snprintf(record->game_secret, sizeof record->game_secret, "%s", secretKey);
    record->bound_port = port;
    record->listen_socket = listenSocket;
    record->beat_socket = beatSocket;
    record->on_basic = basic;
    record->on_info = info;
    record->on_rules = rules;
    record->on_players = players;
    record->cb_context = userData;
    record->last_beat_ms = 0;
    record->reply_serial = 1;
    record->reply_packet = 0;
    record->quick_beats = 1;
    record->budget = vosk::zarn::ReplyBudget(vosk::zarn::ReplyBudget::kQueryPort);
    // The master is resolved once, here; changing the setting later does not touch this record.
    record->has_master =
        qr_hostname[0] != '\0' && qr_resolve_address(qr_hostname, qr_master_port, &record->master_addr);
    return record;
}

// Code 0 is a plain heartbeat, 1 a changed state and 2 the exit. Port 27901, game "abc" and code 1
// give "\heartbeat\27901\gamename\abc\statechanged\1".
void qr_post_heartbeat(qr_record* record, int code) {
    char beat[160];
    int length =
        std::snprintf(beat, sizeof beat, "\\heartbeat\\%d\\gamename\\%s", record->bound_port, record->game_name);
    if (code != 0)
        length += std::snprintf(beat + length, sizeof beat - static_cast<size_t>(length), "\\statechanged\\%d", code);
    if (record->has_master)
        sendto(record->beat_socket, beat, static_cast<size_t>(length), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&record->master_addr), sizeof record->master_addr);
    // The time is noted even without a master, so the timer runs the same way, and a state change
    // also puts off the next regular heartbeat.
    record->last_beat_ms = current_time();
}

// The value after "\keyword\" up to the next backslash, in the next of the two value buffers; null
// when the keyword is absent.
const char* qr_find_value(const char* query, const char* keyword) {
    char pattern[32];
    // The backslash on both sides is part of the match: "\info\" is found with an empty value,
    // while "\info" at the end of a query is not.
    std::snprintf(pattern, sizeof pattern, "\\%s\\", keyword);
    const char* found = std::strstr(query, pattern);
    if (found == nullptr) return nullptr;
    found += std::strlen(pattern);
    size_t length = std::strcspn(found, "\\");
    char* value = value_buffers[next_value_buffer];
    next_value_buffer ^= 1;
    std::snprintf(value, sizeof value_buffers[0], "%.*s", static_cast<int>(length), found);
    return value;
}

// Sends the gathered text and empties the reply. Empty text uses up no packet number; the two
// datagrams of reply 7 end in "\queryid\7.1" and "\queryid\7.2".
void qr_flush_packet(Reply& reply) {
    if (reply.length == 0) return;
    qr_record* record = reply.record;
    ++record->reply_packet;
    reply.length += std::snprintf(reply.packet + reply.length, sizeof reply.packet - static_cast<size_t>(reply.length),
                                  "\\queryid\\%d.%d", record->reply_serial, record->reply_packet);
    if (reply.length >= kPacketLength) reply.length = kPacketLength - 1;
    // Without a sender the packet is numbered and dropped, and nothing is charged.
    if (reply.sender != nullptr) {
        sendto(record->listen_socket, reply.packet, static_cast<size_t>(reply.length), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(reply.sender), sizeof *reply.sender);
        // The bytes really gathered are charged under the same host-order address that
        // qr_check_queries asks the budget about.
        record->budget.charge(ntohl(reply.sender->sin_addr.s_addr), static_cast<size_t>(reply.length));
    }
    reply.length = 0;
    reply.packet[0] = '\0';
}

// Text that fits is appended; text that does not, but is at most 1350 long, starts a new datagram
// whole, so its pairs stay together. Only longer text is split.
void qr_add_to_packet(Reply& reply, const char* text, int length) {
    if (reply.length + length < kSplitLength) {
        std::memcpy(reply.packet + reply.length, text, static_cast<size_t>(length));
        reply.length += length;
        reply.packet[reply.length] = '\0';
        return;
    }
    if (length <= kSplitLength) {
        qr_flush_packet(reply);
        std::memcpy(reply.packet, text, static_cast<size_t>(length));
        reply.length = length;
        reply.packet[length] = '\0';
        return;
    }
    // Split at the last key start (a backslash after an even number of backslashes) among the first
    // 1350 characters; text that has none but its first character is dropped.
    int split = 0;
    int backslashes = 0;
    // Counting works because the text begins at a key: in "\a\1\b\2" the backslashes before a and
    // b have an even number before them, those before the values an odd one.
    for (int i = 0; i < kSplitLength; ++i) {
        if (text[i] == '\\') {
            if (backslashes % 2 == 0) split = i;
            ++backslashes;
        }
    }
    if (split == 0) return;
    // Both parts are shorter than the text, so the recursion ends. With 1380 characters and the
    // last key start at 1340, the first 1340 are added, and the other 40 no longer fit beside them
    // and open the next datagram.
    qr_add_to_packet(reply, text, split);
    qr_add_to_packet(reply, text + split, length - split);
}

void qr_add_text(Reply& reply, const char* text) { qr_add_to_packet(reply, text, static_cast<int>(std::strlen(text))); }

// Asks the callback again and again until it answers with empty text, so a callback that never
// does would keep this loop running. The answer is emptied before each call, so writing nothing
// also ends the section.
void qr_emit_section(Reply& reply, qr_callback_t callback) {
    if (callback == nullptr) return;
    char answer[kPacketLength];
    do {
        answer[0] = '\0';
        callback(answer, kPacketLength, reply.record->cb_context);
        answer[kPacketLength - 1] = '\0';
        if (answer[0] != '\0') qr_add_text(reply, answer);
    } while (answer[0] != '\0');
}

void qr_emit_echo(Reply& reply, const char* value) {
    // A longer value gets no echo at all. At 50 characters the text takes 14 + 50 + 1 = 65 of the
    // 80 bytes.
    if (std::strlen(value) > kEchoLength) return;
    char echo[80];
    std::snprintf(echo, sizeof echo, "\\echoresponse\\%s", value);
    qr_add_text(reply, echo);
}

// Closes a reply: the answer to the challenge, if there was one, then the end mark, then the last
// datagram. A challenge over 128 characters ends it early, and text still waiting in the packet is
// not sent.
void qr_finish_reply(Reply& reply, const char* challenge) {
    size_t length = std::strlen(challenge);
    if (length > 0) {
        if (length > kChallengeLength) return;
        unsigned char data[kChallengeLength];
        // The encryption works in place, so it gets a copy.
        std::memcpy(data, challenge, length);
        gs_encrypt(reinterpret_cast<const unsigned char*>(reply.record->game_secret),
                   static_cast<int>(std::strlen(reply.record->game_secret)), data, static_cast<int>(length));
        // Each started group of 3 bytes gives 4 characters: 128 bytes make 43 groups, 172
        // characters and the terminator.
        char encoded[(kChallengeLength + 2) / 3 * 4 + 1];
        gs_encode(data, static_cast<int>(length), encoded);
        char validate[sizeof encoded + 16];
        std::snprintf(validate, sizeof validate, "\\validate\\%s", encoded);
        qr_add_text(reply, validate);
    }
    qr_add_text(reply, "\\final\\");
    qr_flush_packet(reply);
}

}  // namespace

int qr_init(qr_t* out, const char* address, int basePort, const char* gameName, const char* secretKey,
            qr_callback_t basic, qr_callback_t info, qr_callback_t rules, qr_callback_t players, void* userData) {
    if (out != nullptr) *out = nullptr;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return qr_socket_error;
    int port = basePort;
    bool bound = false;
    // Stops at the last valid port: from base 65500 it tries up to 65535, not 65599.
    for (; port <= basePort + 99 && port <= 65535; ++port) {
        sockaddr_in where{};
        qr_resolve_address(address, port, &where);
        if (where.sin_addr.s_addr == htonl(INADDR_LOOPBACK)) where.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) {
            bound = true;
            break;
        }
    }
    // With base port 0 the system chose the port, so the real number is read back. It must not
    // stay 0, since that would mark the socket as the caller's.
    if (bound && port == 0) {
        sockaddr_in self{};
        socklen_t size = sizeof self;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&self), &size) != 0) bound = false;
        port = ntohs(self.sin_port);
    }
    if (!bound) {
        close(fd);
        return qr_bind_error;
    }
    qr_setup_record(out, port, fd, fd, gameName, secretKey, basic, info, rules, players, userData);
    return qr_ok;
}

int qr_init_socket(qr_t* out, int socket, const char* gameName, const char* secretKey, qr_callback_t basic,
                   qr_callback_t info, qr_callback_t rules, qr_callback_t players, void* userData) {
    if (out != nullptr) *out = nullptr;
    qr_setup_record(out, 0, socket, socket, gameName, secretKey, basic, info, rules, players, userData);
    return qr_ok;
}

void qr_process_queries(qr_t record) {
    qr_check_send_heartbeat(record);
    qr_check_queries(record);
}

void qr_process_queries_no_heartbeat(qr_t record) { qr_check_queries(record); }

// Reads until nothing is waiting; the select with zero timeout keeps recvfrom from blocking when
// the socket is empty.
void qr_check_queries(qr_t record) {
    qr_record* rec = resolve(record);
    if (rec->bound_port == 0 || rec->listen_socket < 0) return;
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(rec->listen_socket, &readable);
        timeval zero{};
        if (select(rec->listen_socket + 1, &readable, nullptr, nullptr, &zero) <= 0) break;
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        ssize_t got = recvfrom(rec->listen_socket, receive_buffer, kReceiveLength, 0,
                               reinterpret_cast<sockaddr*>(&sender), &size);
        if (got < 0) continue;
        receive_buffer[got] = '\0';
        uint32_t now = current_time();
        // The budget is asked before parsing, so a refused query costs no callback and gets no
        // answer.
        if (!rec->budget.allow(ntohl(sender.sin_addr.s_addr), now)) {
            if (uint64_t refused = rec->budget.takeRefusalReport(now))
                std::fprintf(stderr, "Quellar: %llu queries refused: reply budget spent\n",
                             static_cast<unsigned long long>(refused));
            continue;
        }
        qr_parse_query(rec, receive_buffer, static_cast<int>(got), &sender);
    }
}

// Sends a heartbeat when none went out yet, after more than 300 seconds, or when the time wrapped
// and now lies before the last one. In between, the quick phase sends one after more than 30
// seconds.
void qr_check_send_heartbeat(qr_t record) {
    qr_record* rec = resolve(record);
    if (rec->beat_socket == -1) return;
    uint32_t now = current_time();
    uint32_t elapsed = now - rec->last_beat_ms;
    if (elapsed > kPeriodMs || rec->last_beat_ms == 0 || now < rec->last_beat_ms) {
        qr_post_heartbeat(rec, 0);
    } else if (rec->quick_beats > 0 && elapsed > kQuickPeriodMs) {
        qr_post_heartbeat(rec, 0);
        // The count starts at 1 and reaches 11 with the tenth quick heartbeat, which sets it to 0
        // and leaves the long period.
        if (++rec->quick_beats > 10) rec->quick_beats = 0;
    }
}

void qr_send_statechanged(qr_t record) {
    qr_record* rec = resolve(record);
    if (rec->beat_socket != -1) qr_post_heartbeat(rec, 1);
}

void qr_send_exiting(qr_t record) {
    qr_record* rec = resolve(record);
    if (rec->beat_socket != -1) qr_post_heartbeat(rec, 2);
}

// Closes only a socket that qr_init bound, and a shared descriptor only once. An allocated record
// is deleted, so its handle must not be used again; the default one stays, and its socket values
// of -1 make later checks return at once.
void qr_shutdown(qr_t record) {
    qr_record* rec = resolve(record);
    if (rec->listen_socket != -1 && rec->bound_port != 0) close(rec->listen_socket);
    if (rec->beat_socket != -1 && rec->beat_socket != rec->listen_socket) close(rec->beat_socket);
    rec->listen_socket = -1;
    rec->beat_socket = -1;
    rec->last_beat_ms = 0;
    if (rec != &static_rec) delete rec;
}

int qr_bound_port(qr_t record) { return resolve(record)->bound_port; }

int qr_query_socket(qr_t record) {
    const qr_record* rec = resolve(record);
    return rec->bound_port != 0 ? rec->listen_socket : -1;
}

// The query must end in a terminator, since it is searched as text and `length` only rules out an
// empty one. A query without a known keyword still gets the end mark as its answer.
void qr_parse_query(qr_t record, char* query, int length, const sockaddr_in* sender) {
    qr_record* rec = resolve(record);
    if (length <= 0 || query[0] == ';') return;
    // Each answered query gets its own number, and its packets count from 1 again. The serial
    // starts at 1, so the first reply after init carries 2.1.
    ++rec->reply_serial;
    rec->reply_packet = 0;
    // A query has arrived, so the quick heartbeats end.
    if (rec->quick_beats > 0) rec->quick_beats = 0;
    Reply reply{rec, sender, {}, 0};
    char challenge[256] = "";
    for (const char* keyword : kKeywords) {
        const char* value = qr_find_value(query, keyword);
        if (value == nullptr) continue;
        if (std::strcmp(keyword, "basic") == 0) {
            qr_emit_section(reply, rec->on_basic);
        } else if (std::strcmp(keyword, "info") == 0) {
            qr_emit_section(reply, rec->on_info);
        } else if (std::strcmp(keyword, "rules") == 0) {
            qr_emit_section(reply, rec->on_rules);
        } else if (std::strcmp(keyword, "players") == 0) {
            qr_emit_section(reply, rec->on_players);
        } else if (std::strcmp(keyword, "status") == 0) {
            qr_emit_section(reply, rec->on_basic);
            qr_emit_section(reply, rec->on_info);
            qr_emit_section(reply, rec->on_rules);
            qr_emit_section(reply, rec->on_players);
        } else if (std::strcmp(keyword, "packets") == 0) {
            // Unlike "status", which packs the sections together, this flushes after the first
            // three, so each section starts in a datagram of its own.
            qr_emit_section(reply, rec->on_basic);
            qr_flush_packet(reply);
            qr_emit_section(reply, rec->on_info);
            qr_flush_packet(reply);
            qr_emit_section(reply, rec->on_rules);
            qr_flush_packet(reply);
            qr_emit_section(reply, rec->on_players);
        } else if (std::strcmp(keyword, "echo") == 0) {
            qr_emit_echo(reply, value);
        } else {
            // Copied out of the shared value buffer and answered only in qr_finish_reply, after
            // the sections.
            std::snprintf(challenge, sizeof challenge, "%s", value);
        }
    }
    qr_finish_reply(reply, challenge);
}

void qr_set_master(const char* host, int port) {
    std::snprintf(qr_hostname, sizeof qr_hostname, "%s", host != nullptr ? host : "");
    qr_master_port = port;
}

// Only the pointer is kept, so the clock must outlive its use here or be withdrawn by passing
// null.
void qr_set_time_source(const vosk::zarn::Clock* clock) { time_source = clock; }

void qr_set_clock(uint32_t (*clock)()) { current_time = clock != nullptr ? clock : hostMs; }

uint32_t qr_current_time() { return current_time(); }

namespace {

// Runs RC4 over the data in place. `keyLength` must be at least 1, as it is used as a divisor; a
// short key is repeated over the 256 steps of the schedule.
void gs_crypt(const unsigned char* key, int keyLength, unsigned char* data, int length, bool plainStep) {
    unsigned char state[256];
    for (int n = 0; n < 256; ++n) state[n] = static_cast<unsigned char>(n);
    unsigned j = 0;
    int k = 0;
    for (int n = 0; n < 256; ++n) {
        j = (j + state[n] + key[k]) & 0xFFu;
        k = (k + 1) % keyLength;
        unsigned char swap = state[n];
        state[n] = state[j];
        state[j] = swap;
    }
    unsigned i = 0;
    j = 0;
    for (int p = 0; p < length; ++p) {
        // The data byte is read before the XOR below changes it. With i at 0 and a byte of 65 the
        // index moves to 66, where the plain step moves to 1.
        i = plainStep ? (i + 1u) & 0xFFu : (i + data[p] + 1u) & 0xFFu;
        j = (j + state[i]) & 0xFFu;
        unsigned char swap = state[i];
        state[i] = state[j];
        state[j] = swap;
        data[p] ^= state[(state[i] + state[j]) & 0xFFu];
    }
}

}  // namespace

void gs_encrypt(const unsigned char* key, int keyLength, unsigned char* data, int length) {
    gs_crypt(key, keyLength, data, length, false);
}

void gs_rc4(const unsigned char* key, int keyLength, unsigned char* data, int length) {
    gs_crypt(key, keyLength, data, length, true);
}

// `out` needs (length + 2) / 3 * 4 + 1 bytes, for example 9 for 4 bytes of data. Bytes lacking in
// the last group count as 0: a single byte 0xFF gives the indexes 63, 48, 0 and 0, so "/wAA".
void gs_encode(const unsigned char* data, int length, char* out) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int o = 0;
    for (int p = 0; p < length; p += 3) {
        unsigned a = data[p];
        unsigned b = p + 1 < length ? data[p + 1] : 0u;
        unsigned c = p + 2 < length ? data[p + 2] : 0u;
        unsigned group = (a << 16) | (b << 8) | c;
        out[o++] = kAlphabet[(group >> 18) & 63u];
        out[o++] = kAlphabet[(group >> 12) & 63u];
        out[o++] = kAlphabet[(group >> 6) & 63u];
        out[o++] = kAlphabet[group & 63u];
    }
    out[o] = '\0';
}
