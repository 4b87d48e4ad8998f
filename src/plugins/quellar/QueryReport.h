#pragma once
// The GameSpy query and reporting code: answers browsers' text queries on a UDP port from four
// section callbacks (basic, info, rules, players) and sends heartbeats to a master server. Plain
// functions over a record; a null record is the default one.
#include <cstdint>

struct sockaddr_in;

namespace vosk::zarn {
class Clock;
}

// A section source: writes whole "\key\value" pairs into `buffer` (`length` bytes, handed over
// empty), shorter than `length`; is called again until it answers with the empty text.
using qr_callback_t = void (*)(char* buffer, int length, void* userData);

struct qr_record;
using qr_t = qr_record*;

// Results of qr_init.
enum { qr_ok = 0, qr_socket_error = 1, qr_bind_error = 2 };

// Binds a UDP socket at `address` (null or empty: every interface; 127.0.0.1 is taken as every
// interface) on the first free port of `basePort` to `basePort` + 99 (0: a port the system picks).
int qr_init(qr_t* out, const char* address, int basePort, const char* gameName, const char* secretKey,
            qr_callback_t basic, qr_callback_t info, qr_callback_t rules, qr_callback_t players, void* userData);
// A record on a socket of the caller's: nothing is read from it; the caller hands datagrams to
// qr_parse_query, and qr_shutdown leaves the socket open.
int qr_init_socket(qr_t* out, int socket, const char* gameName, const char* secretKey, qr_callback_t basic,
                   qr_callback_t info, qr_callback_t rules, qr_callback_t players, void* userData);
void qr_process_queries(qr_t record);
void qr_process_queries_no_heartbeat(qr_t record);
// The socket queries come in on (-1 when none is bound).
int qr_query_socket(qr_t record);
void qr_check_queries(qr_t record);
void qr_check_send_heartbeat(qr_t record);
void qr_send_statechanged(qr_t record);
void qr_send_exiting(qr_t record);
void qr_shutdown(qr_t record);
void qr_parse_query(qr_t record, char* query, int length, const sockaddr_in* sender);
// The port a record's socket is bound to (0 for a record on a caller's socket).
int qr_bound_port(qr_t record);

// The master server heartbeats go to; an empty host sends none. Read by the next qr_init.
void qr_set_master(const char* host, int port);
// The clock of the heartbeat timer and the reply budget: the milliseconds of the clock the host
// hands down (qr_set_time_source; none: the time stands at 0) unless a test sets its own source
// (qr_set_clock; null goes back to the host's clock).
void qr_set_time_source(const vosk::zarn::Clock* clock);
void qr_set_clock(uint32_t (*clock)());
uint32_t qr_current_time();

// The challenge answer: RC4's key schedule with an output step that advances by the data byte plus
// one; then Base64 with "A" in place of "=".
void gs_encrypt(const unsigned char* key, int keyLength, unsigned char* data, int length);
// The same key schedule with RC4's own output step, for checks against RC4's published keystreams.
void gs_rc4(const unsigned char* key, int keyLength, unsigned char* data, int length);
void gs_encode(const unsigned char* data, int length, char* out);
