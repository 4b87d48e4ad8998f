#pragma once
// The master side of the query layer: the master servers, the heartbeat schedule and the
// verification table and answer.
#include <cstdint>

namespace vosk::matchmaking::ase {

// Looks the masters up (the primary up to twice, the secondary once, the fallback address in place
// of an unresolved primary) and restarts the interval; false when the environment names none.
bool resolveMasters();
// Sends the heartbeat from `socket` to the secondary, then the primary master when one is due.
void heartbeatStep(int socket, int queryPort, const char* gameName);
// The primary master's IPv4 address in network byte order; false when there is none.
bool primaryMasterAddress(uint32_t& address);
// Shuffles the verification table again, the generator carrying on from the last build.
void buildVerificationTable();
uint32_t verificationAnswer(const uint8_t challenge[8]);
// The heartbeat clock: whole seconds of the clock source times 1000, as a wrapping 32-bit number.
int32_t heartbeatClock();
int64_t clockMs();

}  // namespace vosk::matchmaking::ase
