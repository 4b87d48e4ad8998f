// The game port of the real program, as clients and attackers meet it: slots are freed when
// clients leave or never answer the game, acknowledgements of datagrams never sent end the connection without
// filling memory or the log, and a second program cannot take the port. Restarts keep the port open
// (port 0's pick too) for the players they send away, each with the settings typed before it and
// every kind with the reconnect password the player's client reads first, a socket another program
// of the user joins to the port breaks no restart, and where the system refuses to steer the port's datagrams
// between two sockets one serves, with a warning. A socket of the user bound to a more specific
// address than the server's is warned of as taking the game's datagrams sent to that address (it
// does), and one that joins the port while the first start binds it ends that start.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Secrets.h"
#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "RERiruVodOrez/Program/SelfRestart.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "ClientReport.h"
#include "ServerProcess.h"
#include "support/TextCount.h"

namespace fs = std::filesystem;
using namespace vosk::zarn::io;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin_test::occurrences;

namespace {

using SteadyClock = std::chrono::steady_clock;

// A UDP client of the game port on the loopback address that speaks the transport's datagrams.
class Client {
public:
    explicit Client(int port) : mFd(socket(AF_INET, SOCK_DGRAM, 0)) {
        mServer.sin_family = AF_INET;
        mServer.sin_port = htons(static_cast<uint16_t>(port));
        mServer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~Client() { close(mFd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void send(const unsigned char* p, size_t n) {
        sendto(mFd, p, n, 0, reinterpret_cast<const sockaddr*>(&mServer), sizeof mServer);
    }
    // The next datagram of the kind within the time, or empty.
    std::vector<unsigned char> expect(uint8_t kind, double seconds) {
        auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
        unsigned char buffer[2048];
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
            if (left <= 0) return {};
            pollfd p{mFd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) != 1) continue;
            ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
            if (n >= 7 && packetKind(buffer) == kind) return std::vector<unsigned char>(buffer, buffer + n);
        }
    }
    // Sends connect requests (with the reconnect password when given) until the server answers
    // with an accept, acknowledges it and echoes the transport's probes until the server takes the
    // connection in (its first data; true), or until a denial or a disconnect (its reason in
    // `denied`; false).
    bool join(uint32_t* denied = nullptr, const std::string& reconnectPassword = "") {
        unsigned char request[kConnectRequestSize];
        buildConnectRequest(request, vosk::qv::GameServer::kProtocolVersion, "", reconnectPassword);
        for (int attempt = 0; attempt < 20; ++attempt) {
            send(request, sizeof request);
            auto end = SteadyClock::now() + std::chrono::seconds(2);
            unsigned char buffer[2048];
            while (SteadyClock::now() < end) {
                pollfd p{mFd, POLLIN, 0};
                if (poll(&p, 1, 100) != 1) continue;
                ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
                if (n == static_cast<ssize_t>(kConnectAcceptSize) && packetKind(buffer) == KindConnectAccept) {
                    mId = buffer[8];
                    unsigned char ack[kConnectAcceptAckSize];
                    buildConnectAcceptAck(ack, mId);
                    send(ack, sizeof ack);
                    return prove(denied);
                }
                if (n == static_cast<ssize_t>(kConnectDeniedSize) && packetKind(buffer) == KindConnectDenied) {
                    if (denied) *denied = getU32(buffer + 8);
                    return false;
                }
            }
        }
        if (denied) *denied = 0;
        return false;
    }
    // Echoes the probes (ping requests) until the first data datagram (true) or a disconnect
    // (false, its reason in `denied`), 25 s at most; after half a second without a probe the
    // acknowledgement again, as a client's pings go on (a prover waiting for a slot is probed on).
    bool prove(uint32_t* denied) {
        unsigned char buffer[2048];
        for (auto end = SteadyClock::now() + std::chrono::seconds(25); SteadyClock::now() < end;) {
            pollfd p{mFd, POLLIN, 0};
            if (poll(&p, 1, 500) != 1) {
                unsigned char ack[kConnectAcceptAckSize];
                buildConnectAcceptAck(ack, mId);
                send(ack, sizeof ack);
                continue;
            }
            const ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
            if (n < 7) continue;
            if (packetKind(buffer) == KindData) return true;
            if (n == static_cast<ssize_t>(kDisconnectSize) && packetKind(buffer) == KindDisconnect) {
                if (denied) *denied = getU32(buffer + 8);
                return false;
            }
            if (n == static_cast<ssize_t>(kPingRequestSize) && packetKind(buffer) == KindPingRequest) echo(buffer);
        }
        if (denied) *denied = 0;
        return false;
    }
    // The ping response to the ping request `ping`: its bytes 8-11 again.
    void echo(const unsigned char* ping) {
        unsigned char pong[kPingResponseSize] = {};
        PacketHeader ph;
        ph.sourceId = mId;
        ph.kind = KindPingResponse;
        ph.write(pong);
        std::memcpy(pong + 8, ping + 8, 4);
        send(pong, sizeof pong);
    }
    // Answers the game's first message, its challenge, in the data datagram a game client sends
    // (the client's end of the game's connection writes the payload): from then on the server
    // counts the client as joined, and its slot stays its own past the join time.
    // Echoes the transport's ping, as every client does (a client that does not is no player), then
    // answers the game's challenge.
    void answerChallenge() {
        const std::vector<unsigned char> ping = expect(KindPingRequest, 5.0);
        ASSERT_EQ(ping.size(), kPingRequestSize);
        echo(ping.data());
        if (!vosk::qv::GameEvent::hasMemory()) vosk::qv::GameEvent::initEvents();
        vosk::qv::ClientConnection game;
        game.getGameEventManager()->addEvent(vosk::qv::ClientCheckSumsEvent(0, 0, 0, -1));
        ASSERT_TRUE(game.transmitMsgs());
        const vosk::zarn::io::BitStream& payload = game.getOutStream();
        std::vector<unsigned char> datagram(kDataHeaderSize + payload.getByteSize());
        PacketHeader h;
        h.sourceId = mId;
        h.sequence = 1;
        h.kind = KindData;
        h.write(datagram.data());
        putU16(datagram.data() + kHeaderSize, payload.getByteSize());
        std::memcpy(datagram.data() + kDataHeaderSize, payload.getData(), payload.getByteSize());
        send(datagram.data(), datagram.size());
    }
    void leave() {
        unsigned char p[kDisconnectSize];
        buildDisconnect(p, mId, PRDisconnect);
        send(p, sizeof p);
    }
    uint8_t id() const { return mId; }

private:
    int mFd;
    sockaddr_in mServer{};
    uint8_t mId = 0;
};

// The sample game hosting on the loopback address with 16 slots (or the given number), in the
// background.
class HostedServer {
public:
    // `prepare` may change the copied game folder before the program starts.
    explicit HostedServer(int slots = 16, const std::function<void(const fs::path&)>& prepare = {}) {
        fs::path settings = mGame.dir() / "mods/KORRIN/Settings/ServerSettings.con";
        std::string text = readFile(settings);
        const std::string key = "game.setServerPort ";
        size_t at = text.find(key);
        if (at != std::string::npos) mPort = std::atoi(text.c_str() + at + key.size());
        std::ofstream(settings, std::ios::app)
            << "\ngame.setServerIP 127.0.0.1\ngame.serverMaxPlayers " << slots << "\n";
        if (prepare) prepare(mGame.dir());
        mServer = std::make_unique<BackgroundServer>(mGame.dir());
    }
    int port() const { return mPort; }
    // The port the server says it serves on (with game port 0, the system's pick).
    void setPort(int port) { mPort = port; }
    BackgroundServer& server() { return *mServer; }
    const fs::path& dir() const { return mGame.dir(); }
    // Waits until the game port answers a server-info probe.
    bool waitUntilServing() {
        Client probe(mPort);
        const unsigned char request[7] = {0, 0x00, 0x90, 0, 0, 0, 0};
        for (int attempt = 0; attempt < 90; ++attempt) {
            probe.send(request, sizeof request);
            if (!probe.expect(KindServerInfo, 1.0).empty()) return true;
            if (mServer->exited()) return false;
        }
        return false;
    }
    // The resident set size of the program in kB.
    long residentKb() const {
        std::ifstream status("/proc/" + std::to_string(mServer->pid()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }

private:
    ServerProcess mGame;
    int mPort = 0;
    std::unique_ptr<BackgroundServer> mServer;
};

// The line of each start that names the game port.
const std::string kPortLine = "\nSTREAM_LOG: Game clients connect on UDP port ";

// The ports the lines name, in order.
std::vector<int> announcedPorts(const std::string& out) {
    std::vector<int> ports;
    for (size_t at = out.find(kPortLine); at != std::string::npos; at = out.find(kPortLine, at + 1))
        ports.push_back(std::atoi(out.c_str() + at + kPortLine.size()));
    return ports;
}

// The end of each round, and so a map change, lasts a second.
void shortRoundEnds(const fs::path& dir) {
    std::ofstream(dir / "korrin/levels/Tiny/conquest.con", std::ios::app) << "Game.timeBeforeRestartMap 1\n";
}

// A UDP socket bound to the loopback port with SO_REUSEPORT, as a program of the user may bind
// it beside the server's; -1 when it cannot be bound.
int reusePortSocket(int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    const int on = 1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// Whether a plain UDP socket can bind the loopback port now (it is let go at once).
bool portIsFree(int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    if (fd >= 0) close(fd);
    return bound;
}

// Installs the seccomp filter `code` on this thread and the programs it starts.
bool installFilter(std::vector<sock_filter> code) {
    sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The start of a filter that lets every call pass but the x86-64 system call `nr`, whose
// handling the instructions appended after it give.
std::vector<sock_filter> callFilter(uint32_t nr, std::initializer_list<sock_filter> then) {
    std::vector<sock_filter> code = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    code.insert(code.end(), then.begin(), then.end());
    return code;
}

// A filter that answers the x86-64 system call `nr` with `action` and lets every other call pass.
std::vector<sock_filter> oneCallFilter(uint32_t nr, uint32_t action) {
    return callFilter(nr, {BPF_STMT(BPF_RET | BPF_K, action)});
}

// Has the system refuse, on this thread and the programs it starts, to attach a program that
// steers a shared port's datagrams between its sockets, as a seccomp filter of a container or an
// older kernel does.
bool refuseSteeringPrograms() {
    // Past the call's number: the low halves of the level and the option (arguments 1 and 2).
    const std::initializer_list<sock_filter> steering = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 1 * sizeof(uint64_t)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SOL_SOCKET, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(uint64_t)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SO_ATTACH_REUSEPORT_CBPF, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    return installFilter(callFilter(__NR_setsockopt, steering));
}

// The game port the copied sample's settings name.
int settingsPort(const fs::path& game) {
    const std::string text = readFile(game / "mods/KORRIN/Settings/ServerSettings.con");
    const std::string key = "game.setServerPort ";
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

sockaddr_in loopbackPort(int port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return at;
}

// Whether a datagram comes to the socket within the time.
bool receivesWithin(int fd, int ms) {
    pollfd in{fd, POLLIN, 0};
    unsigned char buffer[2048];
    return poll(&in, 1, ms) == 1 && recv(fd, buffer, sizeof buffer, 0) >= 0;
}

// Asks the loopback port for its server information from a socket of its own; whether the answer
// came within a second.
bool answersServerInfo(int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in to = loopbackPort(port);
    const unsigned char request[7] = {0, 0x00, 0x90, 0, 0, 0, 0};
    sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    pollfd in{fd, POLLIN, 0};
    unsigned char buffer[2048];
    bool answered = false;
    while (!answered && poll(&in, 1, 1000) == 1) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        answered = n >= 7 && vosk::zarn::io::packetKind(buffer) == vosk::zarn::io::KindServerInfo;
    }
    close(fd);
    return answered;
}

// Installs, on this thread and the programs it starts, a filter that holds each bind until the
// returned descriptor's supervisor lets it go on; -1 when the system refuses.
int holdBinds() {
    std::vector<sock_filter> code = oneCallFilter(__NR_bind, SECCOMP_RET_USER_NOTIF);
    sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
    return static_cast<int>(syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// Lets every bind held by the filter of `listener` go on, until `stop`; before the second bind of
// the program to the loopback port `port` (the first start's first bind with SO_REUSEPORT, once
// it let the port go) a socket of its own is bound there, its descriptor in `joined`.
void superviseBinds(int listener, int port, const std::atomic<bool>& stop, int& joined) {
    seccomp_notif_sizes sizes{};
    syscall(__NR_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes);
    std::unique_ptr<char[]> notification(new char[std::max<size_t>(sizes.seccomp_notif, sizeof(seccomp_notif))]);
    std::unique_ptr<char[]> response(new char[std::max<size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp))]);
    int bindsToPort = 0;
    while (!stop) {
        pollfd in{listener, POLLIN, 0};
        if (poll(&in, 1, 100) != 1) continue;
        auto* asked = reinterpret_cast<seccomp_notif*>(notification.get());
        std::memset(asked, 0, sizes.seccomp_notif);
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, asked) != 0) continue;
        // The address the held bind names, read from the program's memory.
        sockaddr_in address{};
        const int memory = open(("/proc/" + std::to_string(asked->pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
        const bool read = memory >= 0 && asked->data.args[2] >= sizeof address &&
                          pread(memory, &address, sizeof address, static_cast<off_t>(asked->data.args[1])) ==
                              static_cast<ssize_t>(sizeof address);
        if (memory >= 0) close(memory);
        if (read && address.sin_family == AF_INET && ntohs(address.sin_port) == port && ++bindsToPort == 2)
            joined = reusePortSocket(port);
        auto* answer = reinterpret_cast<seccomp_notif_resp*>(response.get());
        std::memset(answer, 0, sizes.seccomp_notif_resp);
        answer->id = asked->id;
        answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, answer);
    }
}

}  // namespace

// Clients that join and leave, one after another, never fill the server; clients that join the
// transport and never answer the game hold their slots only until the join time.
TEST(GamePort, SlotsAreFreedByLeavingAndBySilentClients) {
    HostedServer host;
    ASSERT_TRUE(host.waitUntilServing()) << host.server().out();

    for (int i = 0; i < 17; ++i) {
        Client c(host.port());
        uint32_t reason = 0;
        ASSERT_TRUE(c.join(&reason)) << "client " << i << " denied with " << reason;
        c.leave();
        // The server says goodbye once it has closed the connection.
        EXPECT_FALSE(c.expect(KindDisconnect, 10.0).empty()) << i;
    }
    Client another(host.port());
    ASSERT_TRUE(another.join());
    another.leave();
    ASSERT_FALSE(another.expect(KindDisconnect, 10.0).empty());

    // One address's silent clients take the free slots less the reserve (a quarter of the
    // server): twelve; a thirteenth is answered only once they are closed, with reason 10, at the
    // join time after they came (not at the transport's 30 s time-out).
    std::vector<std::unique_ptr<Client>> silent;
    uint32_t reason = 0;
    const auto first = SteadyClock::now();
    for (int i = 0; i < 12; ++i) {
        silent.push_back(std::make_unique<Client>(host.port()));
        EXPECT_TRUE(silent.back()->join(&reason)) << "client " << i << " denied with " << reason;
    }
    const auto filled = SteadyClock::now();
    Client late(host.port());
    EXPECT_TRUE(late.join(&reason)) << reason;
    // Each silent client took some tenths of a second to prove it reads: the first is closed first.
    EXPECT_GE(std::chrono::duration<double>(SteadyClock::now() - first).count(),
              vosk::qv::ClientBudgets::kJoinSeconds - 1.0);
    EXPECT_LE(std::chrono::duration<double>(SteadyClock::now() - filled).count(),
              vosk::qv::ClientBudgets::kJoinSeconds + 10.0);
    for (auto& c : silent) {
        auto goodbye = c->expect(KindDisconnect, 1.0);
        ASSERT_EQ(goodbye.size(), kDisconnectSize);
        EXPECT_EQ(getU32(goodbye.data() + 8), static_cast<uint32_t>(PRTimeOut));
    }
    EXPECT_FALSE(host.server().exited());
}

// 300,000 pings that acknowledge datagrams the server never sent, as anyone who knows a player's
// address and port can send them: each is dropped (one line says so), the connection stays, and
// neither the program's memory nor its output grows with them.
TEST(GamePort, FalseAcknowledgementFloodIsDroppedAndLeavesNoTrace) {
    // Blocks the server frees wait in the address sanitizer's quarantine (256 MB by default) before
    // they are used again, and the resident size would count them as growth. Even with a 1 MB
    // quarantine it grew by 0.5 to 5 MB from run to run, all of it in the region of the smallest
    // blocks: the server started here keeps none, so what it really holds on to is what is measured
    // (tens of kB).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(asan != nullptr && *asan != 0 ? std::string(asan) + ":" : "") +
                                "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    HostedServer host;
    ASSERT_TRUE(host.waitUntilServing()) << host.server().out();
    Client attacker(host.port());
    ASSERT_TRUE(attacker.join());
    // Let the server settle (its first pings) before measuring.
    attacker.expect(KindPingRequest, 5.0);
    const long rssBefore = host.residentKb();
    const size_t outputBefore = host.server().out().size() + host.server().err().size();

    unsigned char ping[kPingRequestSize] = {};
    for (uint32_t i = 1; i <= 300000; ++i) {
        PacketHeader h;
        h.sourceId = attacker.id();
        h.kind = KindPingRequest;
        h.ackSequence = static_cast<uint8_t>((i * 31u) & 63u);  // 31 more datagrams each time
        h.ackMask = 0xFFFFFFFFu;
        h.write(ping);
        attacker.send(ping, sizeof ping);
        if (i % 1000 == 0) usleep(1000);  // give the server a chance to read most of them
    }
    // Whatever was still queued has been read by then; the server goes on pinging the connection.
    EXPECT_TRUE(attacker.expect(KindDisconnect, 2.0).empty());
    EXPECT_FALSE(attacker.expect(KindPingRequest, 5.0).empty());
    const long rssAfter = host.residentKb();
    const std::string output = host.server().out() + host.server().err();
    EXPECT_LT(rssAfter - rssBefore, 4096) << rssBefore << " kB before, " << rssAfter << " kB after";
    EXPECT_LT(output.size() - outputBefore, 16384u) << output.substr(outputBefore, 2000);
    EXPECT_EQ(occurrences(output, "numconfirmed > numSent"), 2) << output;  // its warning and error, once
    EXPECT_EQ(occurrences(output, "Disconnect"), 0) << output.substr(outputBefore, 2000);
    // The other slots are as they were.
    Client next(host.port());
    EXPECT_TRUE(next.join());
    EXPECT_FALSE(host.server().exited());
}

// A second program configured for a game port in use does not share it: it names the address,
// the port and the reason, and fails, while the first goes on serving.
TEST(GamePort, SecondProgramOnTheSamePortFails) {
    HostedServer first;
    ASSERT_TRUE(first.waitUntilServing()) << first.server().out();
    ServerProcess second;
    std::ofstream(second.dir() / "mods/KORRIN/Settings/ServerSettings.con", std::ios::app)
        << "\ngame.setServerIP 127.0.0.1\ngame.setServerPort " << first.port() << "\n";
    korrin::test::RunResult r = second.run("", "quit\n");
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string where = "127.0.0.1:" + std::to_string(first.port());
    EXPECT_TRUE(contains(r.out, "\nSTREAM_ERROR: Cannot bind the UDP socket to " + where + ": Address already in use"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "Cannot serve the game on port " + std::to_string(first.port()))) << r.out;
    EXPECT_TRUE(first.waitUntilServing());
}

// The restart holds a slot for each client still connected, behind a password of four digits
// that the transport accepts: with two slots and one held, one newcomer gets in and the next
// finds the server full.
TEST(GamePort, RestartHoldsSlotsForLiveClientsOnly) {
    HostedServer host(2, [](const fs::path& dir) {  // the end of the round lasts a second
        std::ofstream(dir / "korrin/levels/Tiny/conquest.con", std::ios::app) << "Game.timeBeforeRestartMap 1\n";
    });
    ASSERT_TRUE(host.waitUntilServing()) << host.server().out();
    Client stays(host.port());
    ASSERT_TRUE(stays.join());
    stays.answerChallenge();
    Client leaves(host.port());
    ASSERT_TRUE(leaves.join());
    leaves.leave();
    ASSERT_FALSE(leaves.expect(KindDisconnect, 10.0).empty());

    host.server().send("game.runNextLevel\n");
    ASSERT_TRUE(
        host.server().waitForOutput("\nSTREAM_DEBUG: *** restartKorrin +reconnectPassword *** +reconnectSlots 1"))
        << host.server().out();
    ASSERT_TRUE(host.server().waitForOutput("StartHost:", 2)) << host.server().out();
    ASSERT_TRUE(host.waitUntilServing()) << host.server().out();
    EXPECT_FALSE(contains(host.server().out(), "Reconnect password refused")) << host.server().out();
    Client first(host.port()), second(host.port());
    EXPECT_TRUE(first.join());
    uint32_t reason = 0;
    EXPECT_FALSE(second.join(&reason));
    EXPECT_EQ(reason, static_cast<uint32_t>(PRServerIsFull));
}

// Rounds of the sample game, made short: a one-second countdown, few tickets that both teams drain
// (the tiny level's spawn points are taken out, so no team can spawn), a one-second end. The first round ends in a map
// restart, which disables the joined client's ghosting; the last one tells the client to go
// (reason 25) and starts the same process again with a reconnect password of four digits in its
// environment (not on its command line) that no output or log file shows, and a slot held for the
// client.
TEST(GamePort, RoundsRestartTheMapThenTheLastRestartsTheProgramWithAReconnectPassword) {
    HostedServer host(16, [](const fs::path& dir) {
        korrin::test::quickRounds(dir, "game.serverNumberOfRounds 2\n");
        std::ofstream(dir / "korrin/levels/Tiny/conquest.con", std::ios::app)
            << "Game.setNumberOfTickets 1 20\nGame.setNumberOfTickets 2 10\nGame.setTicketLostPerMin 1 60\n"
               "Game.setTicketLostPerMin 2 60\nGame.timeBeforeRestartMap 1\n";
        korrin::test::removeSpawnPoints(dir / "korrin/levels/Tiny/StaticObjects.con");
    });
    ASSERT_TRUE(host.waitUntilServing()) << host.server().out();
    const pid_t pid = host.server().pid();
    Client player(host.port());
    ASSERT_TRUE(player.join());
    player.answerChallenge();
    const std::string id = std::to_string(player.id());

    BackgroundServer& server = host.server();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: conn:" + id + " Ghosting is disabled")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Reconnect password")) << server.out();  // rounds are left
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Reconnect password made for 1 returning players"))
        << server.out();
    std::vector<unsigned char> goodbye = player.expect(KindDisconnect, 20.0);
    ASSERT_EQ(goodbye.size(), kDisconnectSize);
    EXPECT_EQ(getU32(goodbye.data() + 8), vosk::qv::GameServer::kReasonServerRestart);
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: *** restartKorrin +reconnectPassword *** +reconnectSlots 1"))
        << server.out();
    ASSERT_TRUE(server.waitForOutput("StartHost:", 2)) << server.out();
    EXPECT_EQ(server.pid(), pid);
    EXPECT_FALSE(server.exited());

    // The restart hands its options on as one word, without the password: every local user can
    // read a command line. The password went in the environment, which only the same user can.
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string line = readFile(proc + "/cmdline");
    EXPECT_TRUE(contains(line, std::string(1, '\0') + "+reconnectSlots 1" + std::string(1, '\0'))) << line;
    EXPECT_FALSE(contains(line, "econnectPassword")) << line;
    const std::string environment = readFile(proc + "/environ");
    const std::string key = std::string(vosk::qv::kReconnectPasswordVariable) + "=";
    const size_t at = environment.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::string password = environment.substr(at + key.size(), environment.find('\0', at) - at - key.size());
    ASSERT_EQ(password.size(), 4u);
    for (char c : password) EXPECT_TRUE(c >= '0' && c <= '9');
    struct stat status {};
    ASSERT_EQ(stat((proc + "/environ").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0077, 0u);
    std::vector<std::string> texts = {server.out(), server.err()};
    for (const auto& file : fs::recursive_directory_iterator(host.dir() / "mods/KORRIN/Logs"))
        if (file.is_regular_file()) texts.push_back(readFile(file.path()));
    for (const std::string& text : texts)
        for (const char* before : {"reconnectPassword ", "Reconnect password ", "reconnectPassword\t"})
            EXPECT_FALSE(contains(text, before + password)) << before;
}

// A way the server restarts: how the copy is prepared, what is typed once the player has joined
// (before that, for a player who comes during the round's end), and whether it sends him away.
struct RestartKind {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::string typed;
    bool comesDuringTheEnd = false;
    bool sendsAway = true;
};

// The round is the map's only one and both sides lose their few tickets at the end rate (the
// level's spawn points are taken out): it ends seconds after it starts; its end lasts `endSeconds`.
void oneShortRound(const fs::path& dir, bool onCue, int endSeconds) {
    const std::string rounds = "game.serverNumberOfRounds 1\n";
    onCue ? korrin::test::quickRoundsOnCue(dir, rounds) : korrin::test::quickRounds(dir, rounds);
    std::ofstream(dir / "korrin/levels/Tiny/conquest.con", std::ios::app)
        << "Game.setNumberOfTickets 1 4\nGame.setNumberOfTickets 2 2\nGame.setTicketLostPerMin 1 60\n"
           "Game.setTicketLostPerMin 2 60\nGame.timeBeforeRestartMap "
        << endSeconds << "\n";
    korrin::test::removeSpawnPoints(dir / "korrin/levels/Tiny/StaticObjects.con");
}

// Every restart kind saves the settings typed before it and gives the player, in the game client
// (korrin_testclient), his reconnect password before it sends him away (reason 25), also the
// player who came during the round's end: the new run has the typed name and the one slot typed,
// held for him, so a newcomer finds the server full and he is back at once with the password he
// read. A map restart keeps him in his slot. Before, a restart of the program closed the
// connection in the frame that queued the password, which so never reached the client.
TEST(GamePort, EveryRestartKeepsTheTypedSettingsAndGivesThePlayerThePasswordHeReads) {
    const RestartKind kinds[] = {
        {"game.restartZoviduzod", shortRoundEnds, "game.restartZoviduzod"},
        {"admin.changeMap", shortRoundEnds, "admin.changeMap Outpost"},
        {"admin.restartMap", shortRoundEnds, "admin.restartMap", false, false},
        {"the round's end", [](const fs::path& dir) { oneShortRound(dir, true, 1); },
         "game.spawnWaveTime 2\ngame.delayBeforeStartingGame 0"},
        {"the round's end, joined during it", [](const fs::path& dir) { oneShortRound(dir, false, 8); }, "", true},
        {"the map list's next", shortRoundEnds, "game.runNextLevel"},
    };
    // Each kind on its own: a failing one leaves the others to be tried.
    const auto restart = [](const RestartKind& kind) {
        HostedServer host(2, kind.prepare);
        BackgroundServer& server = host.server();
        ASSERT_TRUE(host.waitUntilServing()) << server.out();
        server.send("game.serverName Typed_Name\ngame.serverMaxPlayers 1\n");
        if (kind.comesDuringTheEnd) {
            ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Reconnect password made for 0 returning players"))
                << server.out();
        }
        korrin_test::ClientsUntilStopped player(
            host.port(), std::string("--name Returning --levelcheck ") + korrin_test::kTinyLevelCheck,
            host.dir() / ".player.pid");
        ASSERT_GE(korrin::test::waitForConnection(server, " player is connected"), 0) << server.out();
        if (!kind.typed.empty()) server.send(kind.typed + "\n");
        if (!kind.sendsAway) {
            ASSERT_GE(korrin::test::waitForConnection(server, " Ghosting is disabled"), 0) << server.out();
            const korrin_test::ClientLine kept = player.stop().at(0);
            EXPECT_EQ(kept.field("disconnect"), "none") << kept.text;
            EXPECT_FALSE(contains(" " + kept.field("status"), " 5:")) << kept.text;
            EXPECT_EQ(occurrences(server.out(), "StartHost:"), 1) << server.out();
            return;
        }
        ASSERT_TRUE(server.waitForOutput("StartHost:", 2)) << server.out();
        const korrin_test::ClientLine sent = player.stop().at(0);
        EXPECT_EQ(sent.field("disconnect"), "25") << sent.text;
        const std::vector<std::string> told = korrin_test::firstMatch(sent.field("status"), "(^| )5:([0-9]{4})( |$)");
        ASSERT_FALSE(told.empty()) << sent.text;
        ASSERT_TRUE(host.waitUntilServing()) << server.out();
        EXPECT_TRUE(contains(server.out(), "\nSTREAM_LOG: StartHost:Typed Name")) << server.out();

        Client newcomer(host.port()), returning(host.port());
        uint32_t reason = 0;
        EXPECT_FALSE(newcomer.join(&reason));
        EXPECT_EQ(reason, static_cast<uint32_t>(PRServerIsFull));
        EXPECT_TRUE(returning.join(&reason, told[2])) << reason;
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0);
    };
    for (const RestartKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        restart(kind);
    }
}

// With game port 0 a map change keeps the port the system picked at the start: it is never free
// meanwhile, and the player the change sent away comes back in on it with his reconnect password,
// to the slot held for him, which a newcomer cannot take.
TEST(GamePort, AMapChangeKeepsThePortZeroGaveOpenForTheReturningPlayer) {
    HostedServer host(1, [](const fs::path& dir) {
        shortRoundEnds(dir);
        std::ofstream(dir / "mods/KORRIN/Settings/ServerSettings.con", std::ios::app) << "game.setServerPort 0\n";
    });
    BackgroundServer& server = host.server();
    ASSERT_TRUE(server.waitForOutput(kPortLine)) << server.out();
    const int port = announcedPorts(server.out()).at(0);
    host.setPort(port);
    ASSERT_TRUE(host.waitUntilServing()) << server.out();
    Client player(port);
    ASSERT_TRUE(player.join());
    player.answerChallenge();

    server.send("admin.changeMap Tiny\n");
    ASSERT_EQ(player.expect(KindDisconnect, 20.0).size(), kDisconnectSize) << server.out();
    // Until the new run names its port, the port is never free for another socket.
    bool freed = false;
    const auto end = SteadyClock::now() + std::chrono::seconds(60);
    for (int look = 0; SteadyClock::now() < end && !server.exited(); ++look) {
        freed = freed || portIsFree(port);
        if (look % 100 == 0 && announcedPorts(server.out()).size() > 1) break;
        usleep(1000);
    }
    EXPECT_FALSE(freed);
    ASSERT_EQ(announcedPorts(server.out()).size(), 2u) << server.out();
    ASSERT_EQ(announcedPorts(server.out()).at(1), port) << server.out();
    ASSERT_TRUE(host.waitUntilServing()) << server.out();

    const std::string environment = readFile("/proc/" + std::to_string(server.pid()) + "/environ");
    const std::string key = std::string(vosk::qv::kReconnectPasswordVariable) + "=";
    const size_t at = environment.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::string password = environment.substr(at + key.size(), environment.find('\0', at) - at - key.size());
    Client newcomer(port);
    uint32_t reason = 0;
    EXPECT_FALSE(newcomer.join(&reason));
    EXPECT_EQ(reason, static_cast<uint32_t>(PRServerIsFull));
    EXPECT_TRUE(player.join(&reason, password)) << reason;
}

// A socket that a program of the server's user binds to the game port with SO_REUSEPORT (which
// the system allows beside the server's two) on the server's own address is warned of once, naming
// the port and saying that it gets none of the game's datagrams; it breaks none of three map
// changes, and indeed none of the datagrams sent to the port reach it.
TEST(GamePort, AStrangersSocketOnThePortBreaksNoMapChangeAndIsWarnedOfOnce) {
    HostedServer host(16, shortRoundEnds);
    BackgroundServer& server = host.server();
    ASSERT_TRUE(host.waitUntilServing()) << server.out();
    const int stranger = reusePortSocket(host.port());
    ASSERT_GE(stranger, 0) << std::strerror(errno);
    for (int change = 1; change <= 3; ++change) {
        server.send("admin.changeMap Tiny\n");
        ASSERT_TRUE(server.waitForOutput(kPortLine, change + 1)) << change << server.out();
        ASSERT_TRUE(host.waitUntilServing()) << change << server.out();
    }
    Client player(host.port());
    EXPECT_TRUE(player.join());
    const std::string warning = "\nSTREAM_WARNING: Another socket shares the game port " + std::to_string(host.port()) +
                                ": a program of this user bound it with SO_REUSEPORT; it gets none of the game's "
                                "datagrams (the system steers those to the server's own two sockets)\n";
    EXPECT_EQ(occurrences(server.out(), warning), 1) << server.out();
    unsigned char byte = 0;
    EXPECT_EQ(recv(stranger, &byte, 1, MSG_DONTWAIT), -1);
    EXPECT_EQ(announcedPorts(server.out()), std::vector<int>(4, host.port()));
    close(stranger);
}

// Where the system refuses the program that steers the port's datagrams between two sockets, one
// socket serves the port (bound so that no other socket can join it), and a warning says so once,
// with the reason, across restarts too.
TEST(GamePort, WhereTheSystemRefusesToSteerDatagramsOneSocketServesWithOneWarning) {
    std::unique_ptr<HostedServer> host;
    bool refused = false;
    // The filter holds on the thread that installs it and on the program it starts, not the test's.
    std::thread([&] {
        refused = refuseSteeringPrograms();
        if (refused) host = std::make_unique<HostedServer>(16, shortRoundEnds);
    }).join();
    ASSERT_TRUE(refused) << std::strerror(errno);
    BackgroundServer& server = host->server();
    ASSERT_TRUE(host->waitUntilServing()) << server.out();
    EXPECT_EQ(reusePortSocket(host->port()), -1);
    server.send("admin.changeMap Tiny\n");
    ASSERT_TRUE(server.waitForOutput(kPortLine, 2)) << server.out();
    ASSERT_TRUE(host->waitUntilServing()) << server.out();
    const std::string warning = "\nSTREAM_WARNING: The game port " + std::to_string(host->port()) +
                                " is served by one socket, not two (one for what the server answers at once, one "
                                "for the game data): the system refuses the program that steers datagrams between "
                                "two sockets: Operation not permitted\n";
    EXPECT_EQ(occurrences(server.out(), warning), 1) << server.out();
    EXPECT_EQ(reusePortSocket(host->port()), -1);
    Client player(host->port());
    EXPECT_TRUE(player.join());
}

// The server on any address, a socket of its user on the loopback address and the game port: the
// warning names that address as one the system prefers for the datagrams sent to it, and the
// server's information asked of the loopback address goes to that socket, not to the server.
TEST(GamePort, ASocketOnAMoreSpecificAddressIsSaidToTakeTheDatagramsSentThere) {
    ServerProcess game;
    const int port = settingsPort(game.dir());
    ASSERT_GT(port, 0);
    BackgroundServer server(game.dir());
    bool serving = false;
    for (int attempt = 0; attempt < 90 && !serving && !server.exited(); ++attempt) serving = answersServerInfo(port);
    ASSERT_TRUE(serving) << server.out();
    const int stranger = reusePortSocket(port);
    ASSERT_GE(stranger, 0) << std::strerror(errno);
    const std::string warning = "\nSTREAM_WARNING: Another socket shares the game port " + std::to_string(port) +
                                ": a program of this user bound it with SO_REUSEPORT to 127.0.0.1, a more specific "
                                "address than the server's, which the system prefers for datagrams sent to it: it "
                                "may take the game's datagrams sent to 127.0.0.1";
    // The server looks every ten seconds.
    EXPECT_TRUE(server.waitForOutput(warning, 1, 30)) << server.out();
    EXPECT_FALSE(answersServerInfo(port));
    EXPECT_TRUE(receivesWithin(stranger, 1000));
    close(stranger);
}

// A socket of the user that joins the game port while the first start binds its two sockets (held
// at the start's bind until the socket is bound) ends that start with status 1 and an error naming
// the port; the socket is not served the game.
TEST(GamePort, ASocketThatJoinsThePortWhileTheFirstStartBindsItEndsTheStart) {
    ServerProcess game;
    const int port = game.serveOnLoopback();
    ASSERT_GT(port, 0);
    int listener = -1;
    std::unique_ptr<BackgroundServer> server;
    // The filter holds on the thread that installs it and on the program it starts, not the test's.
    std::thread([&] {
        listener = holdBinds();
        if (listener >= 0) server = std::make_unique<BackgroundServer>(game.dir());
    }).join();
    ASSERT_GE(listener, 0) << std::strerror(errno);
    std::atomic<bool> stop{false};
    int joined = -1;
    std::thread supervisor(superviseBinds, listener, port, std::cref(stop), std::ref(joined));
    const int status = server->waitForExit(30);
    stop = true;
    supervisor.join();
    close(listener);
    EXPECT_GE(joined, 0) << "the socket could not join the port";
    EXPECT_EQ(status, 1) << server->out();
    const std::string error = "\nSTREAM_ERROR: Another socket joined the game port " + std::to_string(port) +
                              " while the server bound it (a program of this user bound it with SO_REUSEPORT): ";
    EXPECT_TRUE(contains(server->out(), error)) << server->out();
    EXPECT_TRUE(contains(server->out(), "\nSTREAM_ERROR: Cannot serve the game on port " + std::to_string(port)))
        << server->out();
    if (joined >= 0) {
        EXPECT_FALSE(receivesWithin(joined, 100));
        close(joined);
    }
}

namespace {

// Has the system refuse getrandom on this thread and the programs it starts, as a seccomp filter
// of a container may.
bool refuseGetrandom() { return installFilter(oneCallFilter(__NR_getrandom, SECCOMP_RET_ERRNO | ENOSYS)); }

// The probe's value a forger computes for a key of 0: the window of the server's time (it counts
// from the start, in tenths of a second) in the low byte, the keyed hash of the peer above it.
uint32_t zeroKeyCookie(uint16_t port, uint8_t id, uint32_t window) {
    unsigned char input[12];
    putU32(input, 0x7F000001u);
    putU16(input + 4, port);
    input[6] = id;
    input[7] = 0;
    putU32(input + 8, window);
    const uint64_t none[2] = {0, 0};
    return (window & 0xFFu) | static_cast<uint32_t>(vosk::zarn::keyedHash(none, input, sizeof input) << 8);
}

}  // namespace

// Where the system refuses getrandom, the server says where its keys come from instead, and they
// are no zero key: a forger who knows when the server started answers every probe with the value a
// zero key gives for the window the probe's low byte names (the one nearest the time since then)
// and never gets a slot, while a client that reads its probes joins.
TEST(GamePort, WhereGetrandomIsRefusedTheKeysComeFromAnotherSourceAndAreNotGuessed) {
    std::unique_ptr<HostedServer> host;
    bool refused = false;
    const auto started = SteadyClock::now();
    std::thread([&] {
        refused = refuseGetrandom();
        if (refused) host = std::make_unique<HostedServer>();
    }).join();
    ASSERT_TRUE(refused) << std::strerror(errno);
    BackgroundServer& server = host->server();
    ASSERT_TRUE(host->waitUntilServing()) << server.out();
    EXPECT_TRUE(contains(server.out(),
                         "\nSTREAM_WARNING: The system gives no random values through getrandom: the keys "
                         "of the handshake and of the connections' probes come from /dev/urandom\n"))
        << server.out();

    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{}, own{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(host->port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    own = to;
    own.sin_port = 0;
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own), 0);
    socklen_t size = sizeof own;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&own), &size), 0);
    const auto sendTo = [&](const unsigned char* p, size_t n) {
        sendto(fd, p, n, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    unsigned char request[kConnectRequestSize];
    buildConnectRequest(request, vosk::qv::GameServer::kProtocolVersion, "", "");
    sendTo(request, sizeof request);
    unsigned char buffer[2048];
    int id = -1, probes = 0, taken = 0;
    for (const auto end = SteadyClock::now() + std::chrono::seconds(3); SteadyClock::now() < end;) {
        if (id >= 0) {
            unsigned char ack[kConnectAcceptAckSize];
            buildConnectAcceptAck(ack, static_cast<uint8_t>(id));
            sendTo(ack, sizeof ack);
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) != 1) continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n == static_cast<ssize_t>(kConnectAcceptSize) && packetKind(buffer) == KindConnectAccept) id = buffer[8];
        taken += n >= 7 && packetKind(buffer) == KindData;
        if (id < 0 || n != static_cast<ssize_t>(kPingRequestSize) || packetKind(buffer) != KindPingRequest) continue;
        ++probes;
        // The window of the probe's low byte nearest the tenths of a second since the start.
        const auto tenths = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - started).count() / 100);
        const uint32_t window = tenths - static_cast<uint8_t>(tenths - buffer[8] + 128) + 128;
        {
            unsigned char pong[kPingResponseSize] = {};
            PacketHeader h;
            h.sourceId = static_cast<uint8_t>(id);
            h.kind = KindPingResponse;
            h.write(pong);
            putU32(pong + 8, zeroKeyCookie(ntohs(own.sin_port), static_cast<uint8_t>(id), window));
            sendTo(pong, sizeof pong);
        }
    }
    close(fd);
    EXPECT_GE(probes, 10);
    EXPECT_EQ(taken, 0);
    EXPECT_FALSE(contains(server.out(), "has connected")) << server.out();
    Client player(host->port());
    EXPECT_TRUE(player.join());
}
