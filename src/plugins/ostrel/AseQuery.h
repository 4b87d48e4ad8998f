#pragma once
// The All-Seeing Eye query layer of the Ostrel plug-in: one UDP socket at the game port + 123 that
// answers ping, status and master verification queries and sends the heartbeats to the master
// servers. Plain functions over module-wide state, exported under their own names.
#include <cstddef>
#include <cstdint>

#include "Matchmaking/IService.h"

struct sockaddr_in;

namespace vosk::zarn {
class Clock;
}

// 1 on success; 0 with ASEQuery_error set. `reporting` non-zero sends heartbeats to the masters the
// environment names (KORRIN_ASE_MASTER, KORRIN_ASE_MASTER2, KORRIN_ASE_FALLBACK). `address`: a dotted
// IPv4 address to bind to; null, unparsable or 255.255.255.255 means every address.
KORRIN_PLUGIN_EXPORT int ASEQuery_initialize(int gamePort, int reporting, const char* address);
KORRIN_PLUGIN_EXPORT int ASEQuery_init(int gamePort, int reporting);
// Answers every waiting query, then sends a heartbeat when one is due: 1, or 0 when not initialised.
KORRIN_PLUGIN_EXPORT int ASEQuery_check();
// The check's heartbeat alone, without reading the query socket.
KORRIN_PLUGIN_EXPORT int ASEQuery_beat();
KORRIN_PLUGIN_EXPORT int ASEQuery_shutdown();
// The appends of a status reply, called from the three callbacks below.
KORRIN_PLUGIN_EXPORT void ASEQuery_status(const char* hostName, const char* gameType, const char* mapName,
                                          const char* version, int passworded, int players, int maxPlayers);
KORRIN_PLUGIN_EXPORT void ASEQuery_addrule(const char* key, const char* value);
KORRIN_PLUGIN_EXPORT void ASEQuery_addplayer(const char* name, const char* team, const char* skin, const char* score,
                                             const char* ping, const char* time);
KORRIN_PLUGIN_EXPORT const char* ASEQuery_error;

// The data of a status reply, in this order (the host service's, Ostrel.cpp).
KORRIN_PLUGIN_EXPORT void ASEQuery_wantstatus();
KORRIN_PLUGIN_EXPORT void ASEQuery_wantrules();
KORRIN_PLUGIN_EXPORT void ASEQuery_wantplayers();

// The stand-alone heartbeat pair: its own socket (when asked for) and schedule of 5 to 320 s.
KORRIN_PLUGIN_EXPORT int ASEMaster_init(int createSocket);
KORRIN_PLUGIN_EXPORT int ASEMaster_heartbeat(int socket, int port, const char* gameName);

namespace vosk::matchmaking::ase {

// The query port is asked for at the game port + this, and at the ports above it when taken.
inline constexpr int kQueryPortOffset = 123;

// Answers one received datagram as the check does: through the reply budget of the query port.
void answerQuery(const uint8_t* data, size_t size, const sockaddr_in& sender);
// The same without the budget; the bytes sent.
size_t answerQueryUnbudgeted(const uint8_t* data, size_t size, const sockaddr_in& sender);
// The port the query socket is bound to (the last one tried when binding failed).
int queryPort();
// The query socket (-1 before the query layer is initialised).
int querySocket();
// The heartbeat clock and the reply budget's: the milliseconds of the clock the host hands down
// (setTimeSource; none: the time stands at 0) unless a test sets its own source (setClock; null goes
// back to the host's clock).
void setTimeSource(const vosk::zarn::Clock* clock);
void setClock(int64_t (*clock)());
// The heartbeat due time on the heartbeat clock (whole seconds times 1000, wrapping); 0 before the
// first heartbeat step.
int32_t heartbeatDueTime();

}  // namespace vosk::matchmaking::ase
