#pragma once
// The master servers of the reporting plug-ins are named by environment variables, "host" or
// "host:port".
#include <string>

namespace vosk::matchmaking {

// Reads `variable` as "host" or "host:port" (`defaultPort` when the port is left out): false when it
// is unset or empty. A bad port or host name (empty, longer than 63 characters) is refused with a
// line on standard error that begins with `who` and ends with `without` (what does not happen).
bool hostAndPortFromEnvironment(const char* variable, const char* who, int defaultPort, std::string& host, int& port,
                                const char* without = "no heartbeats are sent");

// The one line a reporting plug-in prints on the log (standard output) once its query port is open:
// "<who>: <browsers> queries are answered on UDP port <opened>", and when that is not the port it
// asked for (taken by another program), "(port <wanted> was taken)" after it.
void printQueryPort(const char* who, const char* browsers, int opened, int wanted);

}  // namespace vosk::matchmaking
