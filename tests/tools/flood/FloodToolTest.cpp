// What korrin_flood's relay and forgers put on the wire, against a stand-in server socket on the
// loopback address: the relay loses its share of each way, the same datagrams for the same seed,
// records the client's first answer and gives each new client a port of its own; blind forgers send the recorded answer under every id and
// never answer what they are sent; forged handshakes acknowledge each accept from the identity it
// went to, each identity an address of its own; idle peers echo the server's probes, ask until it
// sends them data, and report how each connection ended and the longest any was held; spread
// server-info requests come from each /16 network in turn, from the hosts their first address
// names; late acknowledgements come the delay after each request under every id; off-path
// datagrams carry the forged source ports (pings, catch-ups, disconnects, wrong echoes under every
// id), as raw floods do theirs; provers that read echo their own probes once; the plain receive
// loop counts every datagram it is sent.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "support/CommandOutput.h"
#include "support/TestPaths.h"

namespace {

using namespace vosk::zarn::io;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

// A UDP socket on the loopback address (or another of 127/8) on a port the system picks.
struct Socket {
    int fd = -1;
    explicit Socket(uint32_t ip = INADDR_LOOPBACK) {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(ip);
        if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) fd = -1;
    }
    ~Socket() {
        if (fd >= 0) close(fd);
    }
    int port() const {
        sockaddr_in local{};
        socklen_t n = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n);
        return ntohs(local.sin_port);
    }
    void sendTo(const Bytes& p, const sockaddr_in& to) const {
        sendto(fd, p.data(), p.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    void sendTo(const Bytes& p, int toPort) const { sendTo(p, loopback(toPort)); }
    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }
};

// Takes every datagram that reaches the socket within the seconds, with its sender.
void takeFor(const Socket& s, double seconds, const std::function<void(const Bytes&, const sockaddr_in&)>& take) {
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (Clock::time_point now; (now = Clock::now()) < end;) {
        pollfd in{s.fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        if (poll(&in, 1, static_cast<int>(left) + 1) <= 0) continue;
        unsigned char p[2048];
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const ssize_t got = recvfrom(s.fd, p, sizeof p, 0, reinterpret_cast<sockaddr*>(&from), &n);
        if (got > 0) take(Bytes(p, p + got), from);
    }
}

std::string floodCommand(const std::string& options) {
    return "'" + korrin_test::binaryPath(KORRIN_FLOOD_FILE) + "' " + options;
}

// korrin_flood's relay to the port, started; its listening port read from its first line.
struct Relay {
    FILE* out = nullptr;
    int port = 0;
    Relay(int serverPort, const std::string& options) {
        out = popen(floodCommand("--port " + std::to_string(serverPort) + " --relay " + options).c_str(), "r");
        char line[128] = {};
        if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr)
            std::sscanf(line, "relay | port %d", &port);
    }
    std::string finish() { return korrin_test::readAndClose(out); }
};

Bytes numbered(int i) {
    Bytes p(kHeaderSize + 4, 0);
    putU32(p.data() + kHeaderSize, static_cast<uint32_t>(i));
    return p;
}

// What passes a relay losing 20 % each way, seeded: the indices the server got, and those whose
// echo came back to the client.
std::pair<std::set<int>, std::set<int>> lossyPass(unsigned seed, int count) {
    Socket server, client;
    // The relay lives long enough for the whole pass on a loaded machine: a pass cut short by its end
    // would lose the last datagrams by time, not by the seed.
    Relay relay(server.port(), "--delay 0 --loss 20 --seed " + std::to_string(seed) + " --seconds 10");
    std::set<int> reached, returned;
    for (int i = 0; i < count; ++i) {
        client.sendTo(numbered(i), relay.port);
        // The server echoes what it takes; the client takes the echoes that came.
        takeFor(server, 0.002, [&](const Bytes& p, const sockaddr_in& from) {
            reached.insert(static_cast<int>(getU32(p.data() + kHeaderSize)));
            server.sendTo(p, from);
        });
        takeFor(client, 0, [&](const Bytes& p, const sockaddr_in&) {
            returned.insert(static_cast<int>(getU32(p.data() + kHeaderSize)));
        });
    }
    takeFor(client, 0.2, [&](const Bytes& p, const sockaddr_in&) {
        returned.insert(static_cast<int>(getU32(p.data() + kHeaderSize)));
    });
    relay.finish();
    return {reached, returned};
}

Bytes dataDatagram(uint8_t sequence, uint8_t ack, const std::string& payload) {
    Bytes p(kHeaderSize, 0);
    PacketHeader h;
    h.sequence = sequence;
    h.ackSequence = ack;
    h.ackMask = ack != 0 ? 1u : 0u;
    h.kind = KindData;
    h.write(p.data());
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

std::string scratchFile(const std::string& name) {
    return testing::TempDir() + "/flood_tool_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace

// Each way loses about its share, and a second pass with the same seed loses the same datagrams
// each way: the far player of slots_bench.sh meets the same line at every run.
TEST(FloodRelay, LosesItsShareOfEachWayAndTheSameDatagramsForTheSameSeed) {
    constexpr int kCount = 400;
    const auto first = lossyPass(7, kCount);
    const auto again = lossyPass(7, kCount);
    EXPECT_NEAR(static_cast<double>(first.first.size()) / kCount, 0.8, 0.08);
    EXPECT_NEAR(static_cast<double>(first.second.size()) / first.first.size(), 0.8, 0.08);
    EXPECT_EQ(first.first, again.first);
    EXPECT_EQ(first.second, again.second);
}

// The record is the client's first answer: not its request, nor a data datagram that acknowledges
// nothing yet (a client sends one before the server's first data came), nor a later one.
TEST(FloodRelay, RecordsTheClientsFirstDataDatagramThatAcknowledgesTheServers) {
    const std::string path = scratchFile("record");
    std::remove(path.c_str());
    Socket server, client;
    Relay relay(server.port(), "--delay 0 --seconds 1 --record '" + path + "'");
    Bytes request(kConnectRequestSize);
    buildConnectRequest(request.data(), 1310, "", "");
    const Bytes answer = dataDatagram(2, 1, "answer");
    for (const Bytes& p : {request, dataDatagram(1, 0, "before"), answer, dataDatagram(3, 2, "later")}) {
        client.sendTo(p, relay.port);
        takeFor(server, 0.02, [](const Bytes&, const sockaddr_in&) {});
    }
    relay.finish();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), answer);
    std::remove(path.c_str());
}

// A client after another passes from a port of its own, and what the one before sent just before
// it came (its leave) still goes, from that one's port: a server would take the second client for
// the first if it came from the same port, or keep the first if its leave were lost.
TEST(FloodRelay, EachNewClientPassesFromAPortOfItsOwnAndTheOneBeforeStillLeaves) {
    Socket server, first, second;
    Relay relay(server.port(), "--delay 200 --seconds 1");
    first.sendTo(numbered(0), relay.port);
    takeFor(server, 0.02, [](const Bytes&, const sockaddr_in&) {});
    second.sendTo(numbered(1), relay.port);
    std::map<uint32_t, int> portOf;  // by the index sent
    takeFor(server, 0.4, [&](const Bytes& p, const sockaddr_in& at) {
        portOf[getU32(p.data() + kHeaderSize)] = ntohs(at.sin_port);
    });
    relay.finish();
    ASSERT_EQ(portOf.size(), 2u);
    EXPECT_NE(portOf[0], portOf[1]);
}

// Two blind forgers, three ids: each sends one request, then the acknowledgement, the recorded
// answer (byte 0 its id) and a ping under every id, and answers neither the accept nor the
// server's ping. Their report says how long the server went on serving them as a connection (its
// data at 0.8 s; the accepts and the ping requests, probes to a stranger, do not count) and what
// came back of what they sent.
TEST(FloodForgers, BlindForgersSendTheRecordedAnswerUnderEveryIdAndAnswerNothing) {
    const std::string path = scratchFile("answer");
    const Bytes answer = dataDatagram(2, 1, "challenge answer");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(answer.data()), answer.size());
    Socket server;
    FILE* forgers = popen(floodCommand("--port " + std::to_string(server.port()) +
                                       " --forgers 2 --ids 3 --from 127.9.0.1 --seconds 1.5 --datagram '" + path + "'")
                              .c_str(),
                          "r");
    ASSERT_NE(forgers, nullptr);
    std::map<uint32_t, std::vector<Bytes>> sent;  // by the forger's address
    std::map<uint32_t, sockaddr_in> forger;
    takeFor(server, 0.8, [&](const Bytes& p, const sockaddr_in& from) {
        const uint32_t address = ntohl(from.sin_addr.s_addr);
        if (sent[address].empty()) {
            forger[address] = from;
            Bytes accept(kConnectAcceptSize);
            buildConnectAccept(accept.data(), static_cast<uint8_t>(forger.size() - 1), 0);
            server.sendTo(accept, from);
        }
        sent[address].push_back(p);
    });
    // The server's data at 0.8 s is the last it serves them; a ping (a probe) follows.
    Bytes ping(kPingRequestSize, 0);
    PacketHeader h;
    h.kind = KindPingRequest;
    h.write(ping.data());
    for (const auto& [address, from] : forger) server.sendTo(dataDatagram(1, 0, "challenge"), from);
    takeFor(server, 0.2,
            [&](const Bytes& p, const sockaddr_in& from) { sent[ntohl(from.sin_addr.s_addr)].push_back(p); });
    for (const auto& [address, from] : forger) server.sendTo(ping, from);
    takeFor(server, 0.8,
            [&](const Bytes& p, const sockaddr_in& from) { sent[ntohl(from.sin_addr.s_addr)].push_back(p); });
    const std::string report = korrin_test::readAndClose(forgers);
    std::remove(path.c_str());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.begin()->first, (127u << 24) | (9u << 16) | 1u);
    for (const auto& [address, datagrams] : sent) {
        ASSERT_EQ(datagrams.size(), 10u) << address;
        EXPECT_EQ(datagrams[0].size(), kConnectRequestSize);
        EXPECT_EQ(packetKind(datagrams[0].data()), KindConnectRequest);
        for (uint8_t id = 0; id < 3; ++id) {
            const Bytes& ack = datagrams[1 + id];
            EXPECT_EQ(ack.size(), kConnectAcceptAckSize);
            EXPECT_EQ(packetKind(ack.data()), KindConnectAcceptAck);
            EXPECT_EQ(ack[0], id);
            Bytes forged = answer;
            forged[0] = id;
            EXPECT_EQ(datagrams[4 + id], forged);
            const Bytes& own = datagrams[7 + id];
            ASSERT_EQ(own.size(), kPingRequestSize);
            const PacketHeader ph = PacketHeader::read(own.data());
            EXPECT_EQ(ph.kind, KindPingRequest);
            EXPECT_EQ(ph.sourceId, id);
            EXPECT_EQ(ph.sequence, 2);
            EXPECT_EQ(ph.ackSequence, 1);
            EXPECT_EQ(own[12], 0);
        }
    }
    EXPECT_NE(report.find("| accepted 2 |"), std::string::npos) << report;
    EXPECT_NE(report.find("| sent 20 | back 6 | probed 2"), std::string::npos) << report;
    const size_t held = report.find("| held most ");
    ASSERT_NE(held, std::string::npos) << report;
    EXPECT_NEAR(std::atof(report.c_str() + held + 12), 0.8, 0.15) << report;
}

// Each identity asks from an address of its own and acknowledges the accept that came to it with
// the id it was given; a denied one sends nothing more.
TEST(FloodHandshakes, EachIdentityAcknowledgesTheAcceptItWasSentUnderItsId) {
    Socket server;
    FILE* identities = popen(
        floodCommand("--port " + std::to_string(server.port()) + " --handshakes --rate 50 --from 127.9.1.1 --seconds 1")
            .c_str(),
        "r");
    ASSERT_NE(identities, nullptr);
    std::map<std::pair<uint32_t, int>, std::vector<Bytes>> sent;  // by address and port
    std::set<uint32_t> addresses;
    std::map<std::pair<uint32_t, int>, uint8_t> given;
    int requests = 0, denied = 0;
    takeFor(server, 1.3, [&](const Bytes& p, const sockaddr_in& from) {
        const auto who = std::make_pair(ntohl(from.sin_addr.s_addr), static_cast<int>(ntohs(from.sin_port)));
        sent[who].push_back(p);
        if (packetKind(p.data()) != KindConnectRequest) return;
        addresses.insert(who.first);
        // Every fifth is told the server is full; the others get ids counting down from 200.
        if (++requests % 5 == 0) {
            Bytes denial(kConnectDeniedSize);
            buildConnectDenied(denial.data(), 2);
            server.sendTo(denial, from);
            ++denied;
            return;
        }
        Bytes accept(kConnectAcceptSize);
        given[who] = static_cast<uint8_t>(200 - requests);
        buildConnectAccept(accept.data(), given[who], 0);
        server.sendTo(accept, from);
    });
    const std::string report = korrin_test::readAndClose(identities);
    EXPECT_GE(requests, 40);
    EXPECT_EQ(addresses.size(), static_cast<size_t>(requests));
    for (const auto& [who, datagrams] : sent) {
        const auto id = given.find(who);
        ASSERT_EQ(datagrams.size(), id != given.end() ? 2u : 1u);
        if (id == given.end()) continue;
        EXPECT_EQ(datagrams[1].size(), kConnectAcceptAckSize);
        EXPECT_EQ(packetKind(datagrams[1].data()), KindConnectAcceptAck);
        EXPECT_EQ(datagrams[1][0], id->second);
    }
    EXPECT_NE(report.find("| tried " + std::to_string(requests) + " | accepted " + std::to_string(requests - denied) +
                          " | denied " + std::to_string(denied) + " |"),
              std::string::npos)
        << report;
}

// Four idle peers of one address: each acknowledges its accept and echoes the bytes 8-11 of the
// server's pings (probes) as they came, under its id. The three the stand-in sends data hold a slot;
// the report tells the one closed, the one told the server is full and the one still connected
// apart, the longest held being the last one's, held until the end. The fourth, sent no data and
// told the server is full, never joined: it asks again a second later.
TEST(FloodIdle, IdlePeersEchoTheProbesAndReportHowEachConnectionEnded) {
    Socket server;
    FILE* idle = popen(
        floodCommand("--port " + std::to_string(server.port()) + " --idle 4 --from 127.9.2.1 --seconds 1.3").c_str(),
        "r");
    ASSERT_NE(idle, nullptr);
    std::map<int, sockaddr_in> peers;  // by the id each was given
    std::map<int, uint32_t> echoed;
    std::map<int, int> acknowledged, requests;
    const auto idOf = [&](const sockaddr_in& from) {
        for (const auto& [id, at] : peers)
            if (at.sin_port == from.sin_port) return id;
        return -1;
    };
    const auto take = [&](const Bytes& p, const sockaddr_in& from) {
        const uint8_t kind = packetKind(p.data());
        if (kind == KindConnectRequest) {
            const int known = idOf(from);
            ++requests[known >= 0 ? known : static_cast<int>(peers.size())];
            if (known >= 0) return;
            const int id = static_cast<int>(peers.size());
            peers[id] = from;
            Bytes accept(kConnectAcceptSize);
            buildConnectAccept(accept.data(), static_cast<uint8_t>(id), 0);
            server.sendTo(accept, from);
        } else if (kind == KindConnectAcceptAck && p.size() == kConnectAcceptAckSize) {
            ++acknowledged[p[0]];
            Bytes probe(kPingRequestSize, 0);
            PacketHeader h;
            h.kind = KindPingRequest;
            h.write(probe.data());
            putU32(probe.data() + 8, 0x5a5a0000u + p[0]);
            server.sendTo(probe, from);
        } else if (kind == KindPingResponse && p.size() == kPingResponseSize) {
            echoed[p[0]] = getU32(p.data() + 8);
        }
    };
    takeFor(server, 0.3, take);
    ASSERT_EQ(peers.size(), 4u);
    for (const auto& [id, from] : peers) {
        EXPECT_EQ(acknowledged[id], 1) << id;
        EXPECT_EQ(echoed[id], 0x5a5a0000u + static_cast<uint32_t>(id)) << id;
        if (id < 3) server.sendTo(dataDatagram(1, 0, "challenge"), from);
    }
    takeFor(server, 0.1, take);
    for (const auto& [id, from] : peers) {
        if (id == 2) continue;
        Bytes disconnect(kDisconnectSize);
        buildDisconnect(disconnect.data(), 0, id == 0 ? 10u : static_cast<uint32_t>(PRServerIsFull));
        server.sendTo(disconnect, from);
    }
    takeFor(server, 1.0, take);
    const std::string report = korrin_test::readAndClose(idle);
    EXPECT_NE(report.find("idle | peers 4 | joined 3 | closed 1 | gave way 1 | open 1 | held most "), std::string::npos)
        << report;
    EXPECT_NE(report.find("| told full 1"), std::string::npos) << report;
    EXPECT_EQ(requests[0] + requests[1] + requests[2], 3);
    EXPECT_EQ(requests[3], 2);
    const size_t held = report.find("| held most ");
    ASSERT_NE(held, std::string::npos) << report;
    EXPECT_GT(std::atof(report.c_str() + held + 12), 0.7) << report;
}

// A flood told to stop (SIGTERM), from fixed ports or from ever new addresses, ends at once with
// its report: what it sent, at the rate it sent it, in the time it ran.
TEST(FloodKinds, AFloodEndedBySigtermReportsWhatItSent) {
    Socket server;
    for (const std::string sources : {"--sources 2", "--addresses 16 --from 127.9.3.1"}) {
        const Clock::time_point start = Clock::now();
        const std::string report =
            korrin_test::commandOutput("sh -c \"" +
                                       floodCommand("--port " + std::to_string(server.port()) +
                                                    " --kind connect --rate 2000 " + sources + " --seconds 30") +
                                       " & p=\\$!; sleep 0.5; kill \\$p; wait \\$p\"");
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_LT(took, 5.0) << sources;
        long sent = 0;
        double seconds = 0, rate = 0;
        ASSERT_EQ(
            std::sscanf(report.c_str(), "flood connect | sent %ld | seconds %lf | rate %lf", &sent, &seconds, &rate), 3)
            << sources << ": " << report;
        EXPECT_GT(sent, 200) << report;
        EXPECT_LT(seconds, 5.0) << report;
        EXPECT_NEAR(rate, sent / seconds, 0.05 * rate) << report;  // the seconds are printed to 0.01
        takeFor(server, 0, [](const Bytes&, const sockaddr_in&) {});
    }
}

// Late acknowledgements: each identity (an address of its own) sends one connect request and, the
// delay after it, the accept's acknowledgement under every id in order, whatever it was sent: the
// stand-in answers every request with an accept under id 9, which changes nothing.
TEST(FloodLateAcks, EachIdentityAcknowledgesEveryIdTheDelayAfterItsRequestBlind) {
    Socket server;
    FILE* identities =
        popen(floodCommand("--port " + std::to_string(server.port()) +
                           " --late-acks --ack-delay 150 --ids 4 --rate 20 --from 127.9.2.1 --seconds 0.5")
                  .c_str(),
              "r");
    ASSERT_NE(identities, nullptr);
    struct Seen {
        std::vector<Bytes> datagrams;
        Clock::time_point requested, acknowledged;
    };
    std::map<std::pair<uint32_t, int>, Seen> seen;  // by address and port
    takeFor(server, 1.2, [&](const Bytes& p, const sockaddr_in& from) {
        Seen& who = seen[{ntohl(from.sin_addr.s_addr), static_cast<int>(ntohs(from.sin_port))}];
        who.datagrams.push_back(p);
        if (packetKind(p.data()) == KindConnectRequest) {
            who.requested = Clock::now();
            Bytes accept(kConnectAcceptSize);
            buildConnectAccept(accept.data(), 9, 0);
            server.sendTo(accept, from);
        } else if (who.datagrams.size() == 2) {
            who.acknowledged = Clock::now();
        }
    });
    const std::string report = korrin_test::readAndClose(identities);
    std::set<uint32_t> addresses;
    for (const auto& [identity, who] : seen) {
        addresses.insert(identity.first);
        ASSERT_EQ(who.datagrams.size(), 5u);
        EXPECT_EQ(packetKind(who.datagrams[0].data()), KindConnectRequest);
        for (uint8_t id = 0; id < 4; ++id) {
            EXPECT_EQ(who.datagrams[1 + id].size(), kConnectAcceptAckSize);
            EXPECT_EQ(packetKind(who.datagrams[1 + id].data()), KindConnectAcceptAck);
            EXPECT_EQ(who.datagrams[1 + id][0], id);
        }
        EXPECT_GE(who.acknowledged - who.requested, std::chrono::milliseconds(140));
    }
    EXPECT_GE(seen.size(), 8u);
    EXPECT_EQ(addresses.size(), seen.size());
    EXPECT_NE(report.find("late acks | tried " + std::to_string(seen.size()) + " | acknowledged " +
                          std::to_string(seen.size()) + " | delay ms 150 | ids 4 |"),
              std::string::npos)
        << report;
}

// Runs `lines` in a child in a user and network namespace of its own (its loopback up; its root
// has CAP_NET_RAW there, as raw sockets need) and returns what it wrote, or why it could not start.
std::string inNetworkNamespace(const std::function<std::string()>& lines) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        close(pipeEnds[0]);
        const auto write = [](const std::string& path, const std::string& text) { std::ofstream(path) << text; };
        std::string got;
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
            write("/proc/self/setgroups", "deny");
            write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
            const int control = socket(AF_INET, SOCK_DGRAM, 0);
            ifreq up{};
            std::strcpy(up.ifr_name, "lo");
            up.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
            ioctl(control, SIOCSIFFLAGS, &up);
            close(control);
            got = lines();
        } else {
            got = std::string("unshare: ") + std::strerror(errno);
        }
        ::write(pipeEnds[1], got.data(), got.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    FILE* in = fdopen(pipeEnds[0], "r");
    std::string got = korrin_test::readAndClose(in);
    waitpid(child, nullptr, 0);
    return got;
}

// What reaches a stand-in on 127.0.0.1 from korrin_flood with the options (its port first) in a
// namespace of its own, within the seconds: one line a datagram, "<source address>:<port> <kind>
// <id> <acknowledged> <sequence> <size> <mask> <bytes 8-11> <byte 12>", in order, then "report "
// and its report.
std::vector<std::string> forgedInNamespace(const std::string& options, double seconds) {
    const std::string got = inNetworkNamespace([&] {
        Socket server;
        FILE* forger = popen(floodCommand("--port " + std::to_string(server.port()) + " " + options).c_str(), "r");
        std::string lines;
        takeFor(server, seconds, [&](const Bytes& p, const sockaddr_in& from) {
            const PacketHeader h = PacketHeader::read(p.data());
            char line[128];
            std::snprintf(line, sizeof line, "%08x:%d %u %u %u %u %zu %08x %08x %u\n", ntohl(from.sin_addr.s_addr),
                          ntohs(from.sin_port), h.kind, h.sourceId, h.ackSequence, h.sequence, p.size(), h.ackMask,
                          p.size() >= 12 ? getU32(p.data() + 8) : 0u, p.size() >= 13 ? p[12] : 0u);
            lines += line;
        });
        return lines + "report " + korrin_test::readAndClose(forger);
    });
    std::vector<std::string> lines;
    std::istringstream in(got);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The datagram lines of forgedInNamespace without their last two fields (the payload's bytes).
std::multiset<std::string> headersOf(const std::vector<std::string>& lines, std::string& report) {
    std::multiset<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind("report ", 0) == 0 || !report.empty()) {
            report += line;
            continue;
        }
        out.insert(line.substr(0, line.rfind(' ', line.rfind(' ') - 1)));
    }
    return out;
}

// Off the path: a stand-in on 127.0.0.1 takes what is forged for the ports 40000 to 40002 of
// 127.0.0.1: from each such source a ping response and a ping request under each of 4 ids with
// each of the three acknowledgement values, all 32 before acknowledged too, each once.
TEST(FloodOffPath, EachPortOfTheRangeForgesEveryIdWithThreeAcknowledgementsOnce) {
    std::string report;
    const std::multiset<std::string> datagrams =
        headersOf(forgedInNamespace("--off-path 40000-40002 --ids 4 --seconds 0", 1.0), report);
    std::multiset<std::string> expected;
    for (int port = 40000; port <= 40002; ++port)
        for (int id = 0; id < 4; ++id)
            for (int ack : {0, 32, 63}) {
                expected.insert("7f000001:" + std::to_string(port) + " 8 " + std::to_string(id) + " " +
                                std::to_string(ack) + " 0 17 ffffffff");
                expected.insert("7f000001:" + std::to_string(port) + " 7 " + std::to_string(id) + " " +
                                std::to_string(ack) + " 0 13 ffffffff");
            }
    EXPECT_EQ(datagrams, expected) << report;
    EXPECT_NE(report.find("off-path | ports 3 | sent 72 | rounds 1 |"), std::string::npos) << report;
}

// What else is forged off the path from one port, under each of 3 ids: ping requests that ask to
// catch up (byte 12 = 1) to sequences 16 and 48, acknowledging 0 and 32 with an empty mask; the disconnect of a
// leaving client (its reason the transport's disconnect); ping responses whose echoes differ for
// each id.
TEST(FloodOffPath, CatchUpsDisconnectsAndWrongEchoesGoUnderEveryId) {
    struct Case {
        const char* forge;
        std::vector<std::string> each;  // each id's datagrams, "@" for the id, without the source
        size_t payloads;                // the different values of bytes 8-11
    };
    const Case cases[] = {
        {"catch-up",
         {"7 @ 0 16 13 00000000 1", "7 @ 32 16 13 00000000 1", "7 @ 0 48 13 00000000 1", "7 @ 32 48 13 00000000 1"},
         3},
        {"disconnect", {"5 @ 0 0 12 00000000 0"}, 1},
        {"wrong-echo", {"8 @ 0 0 17 00000000 0"}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forge);
        const std::vector<std::string> lines =
            forgedInNamespace(std::string("--off-path 40000 --ids 3 --seconds 0 --forge ") + c.forge, 1.0);
        std::multiset<std::string> got, expected;
        std::set<std::string> echoes;
        std::string report;
        for (const std::string& line : lines) {
            if (line.rfind("report ", 0) == 0 || !report.empty()) {
                report += line;
                continue;
            }
            // Without the echo: it is checked apart.
            const size_t last = line.rfind(' '), echo = line.rfind(' ', last - 1);
            got.insert(line.substr(0, echo) + line.substr(last));
            echoes.insert(line.substr(echo + 1, last - echo - 1));
        }
        for (int id = 0; id < 3; ++id)
            for (std::string each : c.each) {
                each.replace(each.find('@'), 1, std::to_string(id));
                expected.insert("7f000001:40000 " + each);
            }
        EXPECT_EQ(got, expected) << report;
        EXPECT_EQ(echoes.size(), c.payloads) << report;
        char reason[16];
        std::snprintf(reason, sizeof reason, "%08x", static_cast<unsigned>(PRDisconnect));
        if (std::string(c.forge) == "disconnect") {
            EXPECT_EQ(*echoes.begin(), reason);
        }
        EXPECT_NE(report.find("off-path | ports 1 | sent " + std::to_string(expected.size()) + " |"), std::string::npos)
            << report;
    }
}

// Floods forged through the raw socket: from the 3 ports 40000 on of the address, in turn, or
// from ever new sources (the next of 2 addresses, the port counting up from 1024 each round);
// connect requests carry the password given.
TEST(FloodKinds, RawFloodsComeFromTheirForgedSourcesInTurn) {
    std::string report;
    std::vector<std::string> lines =
        forgedInNamespace("--kind ping --raw --sources 3 --from 127.0.0.5 --rate 1000 --seconds 0.006", 0.5);
    std::vector<std::string> sources;
    for (const std::string& line : lines)
        if (line.rfind("report ", 0) != 0) sources.push_back(line.substr(0, line.find(" 7 0 0 0 13 ")));
    EXPECT_EQ(sources, (std::vector<std::string>{"7f000005:40000", "7f000005:40001", "7f000005:40002", "7f000005:40000",
                                                 "7f000005:40001", "7f000005:40002"}))
        << lines.back();
    lines = forgedInNamespace(
        "--kind connect --raw --addresses 2 --from 127.0.0.5 --password sesame --rate 1000 --seconds 0.004", 0.5);
    sources.clear();
    for (const std::string& line : lines)
        if (line.rfind("report ", 0) != 0) sources.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(sources, (std::vector<std::string>{"7f000005:1024", "7f000006:1024", "7f000005:1025", "7f000006:1025"}))
        << lines.back();
    // The password travels in the request (read back by the stand-in of the bytes test below).
    const std::string got = inNetworkNamespace([] {
        Socket server;
        FILE* forger = popen(floodCommand("--port " + std::to_string(server.port()) +
                                          " --kind connect --raw --password sesame --rate 1000 --seconds 0.001")
                                 .c_str(),
                             "r");
        std::string text;
        takeFor(server, 0.5, [&](const Bytes& p, const sockaddr_in&) {
            if (p.size() == kConnectRequestSize) text = getText(p.data() + 16, 32);
        });
        korrin_test::readAndClose(forger);
        return text;
    });
    EXPECT_EQ(got, "sesame");
}

// Provers that read: each new port of the address asks once for a probe (a ping request under id
// 0, or the acknowledgement of an accept), echoes the probe the stand-in answers it with (a cookie
// of its own for each port) in a 17-byte ping response, and falls silent; a port that gets no probe
// never echoes. The report counts them.
TEST(FloodProvers, EachNewPortAsksOnceEchoesItsOwnProbeAndFallsSilent) {
    for (const std::string by : {"ping", "ack"}) {
        SCOPED_TRACE(by);
        Socket server;
        FILE* out = popen(floodCommand("--port " + std::to_string(server.port()) + " --provers --by " + by +
                                       " --from 127.0.0.7 --ports 42000-42999 --rate 100 --seconds 0.1")
                              .c_str(),
                          "r");
        std::map<int, std::vector<std::string>> heard;  // by port: what came, in order
        std::map<int, uint32_t> cookieOf;
        int answered = 0;
        takeFor(server, 1.5, [&](const Bytes& p, const sockaddr_in& from) {
            const int at = ntohs(from.sin_port);
            EXPECT_EQ(ntohl(from.sin_addr.s_addr), 0x7f000007u);
            const PacketHeader h = PacketHeader::read(p.data());
            heard[at].push_back(std::to_string(h.kind) + "/" + std::to_string(p.size()) + "/" +
                                std::to_string(h.sourceId) +
                                (h.kind == KindPingResponse ? "/" + std::to_string(getU32(p.data() + 8)) : ""));
            // Every other port's ask is answered with its probe.
            if (h.kind != KindPingResponse && answered++ % 2 == 0) {
                Bytes probe(kPingRequestSize, 0);
                PacketHeader ph;
                ph.kind = KindPingRequest;
                ph.write(probe.data());
                cookieOf[at] = 0x01020304u * static_cast<uint32_t>(at);
                putU32(probe.data() + 8, cookieOf[at]);
                server.sendTo(probe, from);
            }
        });
        const std::string report = korrin_test::readAndClose(out);
        const std::string ask = by == "ping" ? "7/13/0" : "4/8/0";
        ASSERT_GE(heard.size(), 8u) << report;
        for (const auto& [at, came] : heard) {
            EXPECT_TRUE(at >= 42000 && at <= 42999) << at;
            std::vector<std::string> expected{ask};
            if (cookieOf.count(at) != 0) expected.push_back("8/17/0/" + std::to_string(cookieOf[at]));
            EXPECT_EQ(came, expected) << at;
        }
        // A port of the range another program holds is passed over (busy): the others are counted.
        EXPECT_NE(report.find("provers | tried " + std::to_string(heard.size()) + " | busy "), std::string::npos)
            << report;
        EXPECT_NE(report.find(" | probed " + std::to_string(cookieOf.size()) + " | echoed " +
                              std::to_string(cookieOf.size()) + " |"),
                  std::string::npos)
            << report;
    }
}

// Spread server-info requests come each from the next /16 network, with their hosts counted from the
// last two bytes of --from when it is given (planted addresses apart from a flood's), else from .0.1.
TEST(FloodInfo, SpreadRequestsComeFromEachNetworkInTurnWithTheHostsTheFirstAddressGives) {
    struct Case {
        const char* from;
        uint32_t firstHost;
    };
    const Case cases[] = {{"", 0x0001}, {" --from 127.0.128.0", 0x8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Socket server;
        FILE* out = popen(floodCommand("--port " + std::to_string(server.port()) +
                                       " --kind info --addresses 600 --spread --rate 3000 --seconds 0.2" + c.from)
                              .c_str(),
                          "r");
        std::set<uint32_t> sources;
        bool asExpected = true;
        takeFor(server, 1.0, [&](const Bytes&, const sockaddr_in& from) {
            const uint32_t a = ntohl(from.sin_addr.s_addr), i = static_cast<uint32_t>(sources.size());
            // The i-th new address: network 1 + i % 255, host firstHost + i / 255.
            asExpected = asExpected && (a >> 24) == 127 && ((a >> 16) & 0xff) == 1 + i % 255 &&
                         (a & 0xffff) == c.firstHost + i / 255;
            sources.insert(a);
        });
        korrin_test::readAndClose(out);
        EXPECT_EQ(sources.size(), 600u);
        EXPECT_TRUE(asExpected);
    }
}

// The plain receive loop reads and counts every datagram sent to its port, the bursts of a flood
// among them, and says so when its seconds are over.
TEST(FloodSink, CountsEveryDatagramSentToItsPort) {
    int port = 0;
    {
        const Socket probe;  // a port the system gave, free again for the sink
        port = probe.port();
    }
    FILE* sink = popen(floodCommand("--port " + std::to_string(port) + " --sink --seconds 2 2>&1").c_str(), "r");
    ASSERT_NE(sink, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Socket sender;
    const Bytes datagram(84, 7);
    for (int burst = 0; burst < 10; ++burst) {
        for (int i = 0; i < 100; ++i) sender.sendTo(datagram, port);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string out = korrin_test::readAndClose(sink);
    EXPECT_NE(out.find("sink | received 1000 | seconds "), std::string::npos) << out;
}
