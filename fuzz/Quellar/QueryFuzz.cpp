// Answers an arbitrary datagram (cut to the 255 bytes the port reads) on a record made on a socket of
// the target's own; the replies go to a closed loopback port. The sections answer long texts of
// short pairs every other call, so that the cutting at key boundaries runs too.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plugins/quellar/QueryReport.h"

namespace {

int gCalls = 0;

void section(char* buffer, int length, void*) {
    if (++gCalls % 2 == 0) return;
    int used = 0;
    for (int i = 0; used + 12 < length - 1; ++i)
        used += std::snprintf(buffer + used, static_cast<size_t>(length - used), "\\k%d\\v%d", i % 1000, i % 1000);
}

int recordSocket() {
    static int fd = [] {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        qr_init_socket(nullptr, s, "tessiq", "Krn7qZ", section, section, section, section, nullptr);
        return s;
    }();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    recordSocket();
    char query[256];
    size_t length = size < 255 ? size : 255;
    std::memcpy(query, data, length);
    query[length] = '\0';
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(9);  // discard: nothing listens
    qr_parse_query(nullptr, query, static_cast<int>(length), &to);
    return 0;
}
