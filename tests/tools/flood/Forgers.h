#pragma once
// korrin_flood's roles that forge whole handshakes (Forgers.cpp): blind forgers and identities
// that acknowledge their accepts, one after another, late or at once, datagrams forged off the
// path with a player's source, and provers that read (Provers.cpp).
#include <netinet/in.h>

#include <csignal>
#include <cstdint>
#include <string>

namespace korrin_flood {

// Whether the arguments name one of these roles (--forgers, --handshakes, --late-acks, --off-path,
// --provers).
bool isForgerRole(int argc, char** argv);
// Runs the role the arguments name; 2 with the usage on standard error when they do not read.
int runForgers(int argc, char** argv);
const char* forgerUsage();

struct ForgerOptions {
    static constexpr int kMaxAddresses = 65536;
    std::string role, datagram;
    // What off-path datagrams are (pings, catch-up, disconnect, wrong-echo), and with what a prover
    // asks for its probe (ping, ack).
    std::string forge = "pings", by = "ping";
    int port = 0, sources = 16, ids = 16, addresses = kMaxAddresses, lowPort = 0, highPort = 0, sequences = 2;
    bool addressesGiven = false;
    uint32_t to = INADDR_LOOPBACK, from = 0;
    double seconds = 5.0, ackDelayMs = 0.0;
    long rate = -1;
};

// Provers that read: at the rate, each from the next port of the range on the next of the
// addresses (from 127.0.0.2 on) asks once for a probe, echoes the first that comes and falls
// silent; ends early once `stopped` is set.
int readingProvers(const ForgerOptions& o, const volatile std::sig_atomic_t& stopped);

}  // namespace korrin_flood
