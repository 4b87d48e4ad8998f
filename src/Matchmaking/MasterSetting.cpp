/*
 * Turns an environment setting into a server's host and port, or refuses it with a line on
 * standard error, and prints the log line about an opened query port.
 */
#include "Matchmaking/MasterSetting.h"

#include <cstdio>
#include <cstdlib>

namespace vosk::matchmaking {

bool hostAndPortFromEnvironment(const char* variable, const char* who, int defaultPort, std::string& host, int& port,
                                const char* without) {
    const char* setting = std::getenv(variable);
    if (setting == nullptr || setting[0] == '\0') return false;
    std::string text = setting;
    int value = defaultPort;
    // The last colon splits the text: "example:7000" gives host "example" and port 7000, while
    // "example:" is refused because no digits follow the colon.
    size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        char* end = nullptr;
        long given = std::strtol(text.c_str() + colon + 1, &end, 10);
        if (colon + 1 == text.size() || *end != '\0' || given < 1 || given > 65535) {
            std::fprintf(stderr, "%s: %s has a bad port; %s\n", who, variable, without);
            return false;
        }
        value = static_cast<int>(given);
        text.resize(colon);
    }
    if (text.empty() || text.size() > 63) {
        std::fprintf(stderr, "%s: %s has a bad host name; %s\n", who, variable, without);
        return false;
    }
    // The outputs are written only after both checks pass, so on every false return the caller's
    // host and port keep their old values.
    host = text;
    port = value;
    return true;
}

// A wanted port of 0 names none in particular, so the note about a taken port is left out.
void printQueryPort(const char* who, const char* browsers, int opened, int wanted) {
    // The log's lines begin with their line feed, as the server's channels write them.
    if (wanted == 0 || opened == wanted)
        std::printf("\n%s: %s queries are answered on UDP port %d", who, browsers, opened);
    else
        std::printf("\n%s: %s queries are answered on UDP port %d (port %d was taken)", who, browsers, opened, wanted);
}

}  // namespace vosk::matchmaking
