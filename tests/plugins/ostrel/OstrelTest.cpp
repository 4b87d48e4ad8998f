// The All-Seeing Eye query layer and its service in-process: real UDP sockets on loopback
// addresses ask the layer's port, stand-in masters receive its heartbeats.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Clock.h"
#include "Engine/Core/ReplyBudget.h"
#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "support/TestPorts.h"
#include "plugins/ostrel/AseQuery.h"
#include "plugins/ostrel/Ostrel.h"
#include "support/SpreadQueries.h"

namespace {

using vosk::matchmaking::DataStorage;
using vosk::matchmaking::HostMatchmaking;
using vosk::matchmaking::ase::Ostrel;
using Datagrams = std::vector<std::string>;

sockaddr_in loopbackAddress(const std::string& address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

// A UDP socket on a loopback address: a browser, or a stand-in master.
class Peer {
public:
    explicit Peer(const std::string& address = "127.0.0.1") : mFd(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in a = loopbackAddress(address, 0);
        bind(mFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(mFd, reinterpret_cast<sockaddr*>(&a), &size);
        mPort = ntohs(a.sin_port);
        int on = 1;
        setsockopt(mFd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    }
    ~Peer() { close(mFd); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    int port() const { return mPort; }
    void send(const std::string& data, int port) const {
        sockaddr_in to = loopbackAddress("127.0.0.1", port);
        sendto(mFd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // The datagrams waiting now (the layer answers within its check, before this is called).
    Datagrams receive() {
        Datagrams got;
        pollfd p{mFd, POLLIN, 0};
        while (poll(&p, 1, 20) > 0) {
            char buffer[9000];
            char control[256];
            iovec part{buffer, sizeof buffer};
            sockaddr_in from{};
            msghdr message{};
            message.msg_name = &from;
            message.msg_namelen = sizeof from;
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            ssize_t n = recvmsg(mFd, &message, 0);
            if (n < 0) break;
            got.emplace_back(buffer, static_cast<size_t>(n));
            lastSourcePort = ntohs(from.sin_port);
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec at{};
                    std::memcpy(&at, CMSG_DATA(c), sizeof at);
                    lastArrival = static_cast<int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
                }
        }
        return got;
    }

    int lastSourcePort = 0;
    int64_t lastArrival = 0;

private:
    int mFd;
    int mPort = 0;
};

std::string counted(const std::string& text) { return std::string(1, static_cast<char>(text.size() + 1)) + text; }

int64_t gNowMs = 0;
int64_t testClock() { return gNowMs; }

// A front end whose lists the tests fill; its game callbacks record their order. The layer runs on
// the game port's + 123 for a game port this process holds.
class Ase : public ::testing::Test {
protected:
    static void basic(void* self, void*) { static_cast<Ase*>(self)->calls += "basic "; }
    static void info(void* self, void*) { static_cast<Ase*>(self)->calls += "info "; }
    static void players(void* self, void*) { static_cast<Ase*>(self)->calls += "players "; }
    static void teams(void* self, void*) { static_cast<Ase*>(self)->calls += "teams "; }
    static void rules(void* self, void*) { static_cast<Ase*>(self)->calls += "rules "; }

    void SetUp() override {
        for (const char* name : {"KORRIN_ASE_MASTER", "KORRIN_ASE_MASTER2", "KORRIN_ASE_FALLBACK"}) unsetenv(name);
        // The query port and the 64 above it that the initialisation may move up to.
        gamePort = korrin_test::reservedPortWithRange(123, 65);
        ASSERT_GT(gamePort, 0);
        host = new HostMatchmaking(basic, info, players, teams, rules, this, "tessiq", "tessiq");
        host->setGamePort(static_cast<unsigned int>(gamePort));
        service = new Ostrel("ase", host, "127.0.0.1", 23001);
    }
    void TearDown() override {
        delete service;
        delete host;
        vosk::matchmaking::ase::setClock(nullptr);
        for (const char* name : {"KORRIN_ASE_MASTER", "KORRIN_ASE_MASTER2", "KORRIN_ASE_FALLBACK"}) unsetenv(name);
    }
    void fillInfo(const std::string& hostName = "Korrin Sample Server", const std::string& count = "0") {
        DataStorage* list = host->getInfoData();
        list->clear();
        list->addData("hostname", hostName.c_str());
        list->addData("gametype", "conquest");
        list->addData("mapname", "Tiny");
        list->addData("version", "v1.31");
        list->addData("password", "0");
        list->addData("numplayers", count.c_str());
        list->addData("maxplayers", "16");
        host->getBasicData()->addData("gamever", "v1.31");
    }
    // Sends the query from the peer, runs one check and returns what the peer got.
    Datagrams ask(Peer& peer, const std::string& query) {
        peer.send(query, vosk::matchmaking::ase::queryPort());
        EXPECT_EQ(ASEQuery_check(), 1);
        return peer.receive();
    }
    // The reply of one status query put together from its pieces.
    std::string status(Peer& peer) {
        const Datagrams got = ask(peer, "s");
        if (got.size() == 1) return got[0];
        std::string reply = "EYE1";
        for (size_t k = 0; k < got.size(); ++k)
            if (got[k].size() >= 8 && !(k > 0 && got[k - 1].size() == 1364 && got[k].size() == 9))
                reply += got[k].substr(4, got[k].size() - 8);
        return reply;
    }
    std::string head() const { return "EYE1" + counted("korrin") + counted(std::to_string(gamePort)); }

    int gamePort = -1;
    HostMatchmaking* host = nullptr;
    Ostrel* service = nullptr;
    std::string calls;
};

TEST_F(Ase, QueriesAreAnsweredByTheirFirstByteAndLength) {
    fillInfo();
    service->start();
    ASSERT_TRUE(service->active());
    EXPECT_EQ(vosk::matchmaking::ase::queryPort(), gamePort + 123);
    Peer browser;
    struct Case {
        std::string query;
        Datagrams answer;  // "EYE1": a status reply
    };
    const std::string ping19 = "p" + std::string(18, '\x07');
    const Case cases[] = {
        {ping19, {"P" + ping19.substr(1)}},
        {"p", {"P"}},
        {ping19 + "x", {}},
        {"v" + std::string(7, 'c'), {}},
        {"v" + std::string(9, 'c'), {}},
        {"v" + std::string(8, 'c'), {}},  // no master is named
        {"x", {}},
        {"s", {"EYE1"}},
        {"s" + std::string(300, 'j'), {"EYE1"}},
    };
    for (const Case& c : cases) {
        Datagrams got = ask(browser, c.query);
        if (c.answer == Datagrams{"EYE1"}) {
            ASSERT_EQ(got.size(), 1u) << c.query;
            got[0].resize(4);
        }
        EXPECT_EQ(got, c.answer) << c.query;
    }
    // An empty datagram ends this check's receiving: the ping behind it is answered by the next.
    browser.send("", vosk::matchmaking::ase::queryPort());
    browser.send("p1", vosk::matchmaking::ase::queryPort());
    EXPECT_EQ(ask(browser, "p2"), Datagrams{});
    EXPECT_EQ(ASEQuery_check(), 1);
    EXPECT_EQ(browser.receive(), (Datagrams{"P1", "P2"}));
}

TEST_F(Ase, TheStatusReplyCarriesTheListsFieldByField) {
    fillInfo(std::string(300, 'h'), "3");
    host->getInfoData()->addData("gametype", "");
    DataStorage* rules = host->getRulesData();
    rules->addData("b", "2");
    rules->addData("", "x");  // new keys go to the front: this one is sent first
    DataStorage* players = host->getPlayersData();
    players->addData(0u, "playername", "Ann");
    players->addData(0u, "team", "axis");
    players->addData(0u, "score", "5");
    players->addData(0u, "ping", "20");
    players->addData(1u, "playername", "Bo");
    service->start();
    Peer browser;
    const std::string player0 = "\x1b" + counted("Ann") + counted("axis") + counted("5") + counted("20");
    const std::string bo = "\x1b" + counted("Bo") + counted("") + counted("") + counted("");
    const std::string empty = "\x1b" + counted("") + counted("") + counted("") + counted("");
    EXPECT_EQ(status(browser), head() + counted(std::string(254, 'h')) + counted("") + counted("Tiny") +
                                   counted("v1.31") + counted("0") + counted("3") + counted("16") + counted("") +
                                   counted("x") + counted("b") + counted("2") + "\x01" + player0 + bo + empty);
    EXPECT_EQ(calls, "basic info rules players teams ");

    // Passworded only for exactly "1"; no player records for a count of 0, none or below 0.
    struct Case {
        const char* password;
        const char* count;  // null: the key is missing
        std::string flags;  // the passworded and count fields
    };
    const Case cases[] = {
        {"1", "0", counted("1") + counted("0")},    {"0", "0", counted("0") + counted("0")},
        {"", nullptr, counted("0") + counted("0")}, {"11", "-2", counted("0") + counted("-2")},
        {" 1", "0", counted("0") + counted("0")},   {"true", "0", counted("0") + counted("0")},
    };
    rules->clear();
    for (const Case& c : cases) {
        fillInfo("S");
        host->getInfoData()->addData("password", c.password);
        if (c.count == nullptr) {
            DataStorage* info = host->getInfoData();
            info->clear();
            info->addData("hostname", "S");
            info->addData("gametype", "conquest");
            info->addData("mapname", "Tiny");
            info->addData("version", "v1.31");
            info->addData("password", c.password);
            info->addData("maxplayers", "16");
        } else {
            host->getInfoData()->addData("numplayers", c.count);
        }
        EXPECT_EQ(status(browser), head() + counted("S") + counted("conquest") + counted("Tiny") + counted("v1.31") +
                                       c.flags + counted("16") + "\x01")
            << c.password;
    }
}

// A text longer than a field's 254 bytes is cut before the UTF-8 character that would not fit.
TEST_F(Ase, ALongTextIsCutBetweenUtf8Characters) {
    const std::string e = "\xc3\xa9", euro = "\xe2\x82\xac";
    fillInfo(std::string(253, 'h') + e, "1");
    host->getPlayersData()->addData(0u, "playername", (std::string(252, 'n') + euro).c_str());
    service->start();
    Peer browser;
    EXPECT_EQ(status(browser), head() + counted(std::string(253, 'h')) + counted("conquest") + counted("Tiny") +
                                   counted("v1.31") + counted("0") + counted("1") + counted("16") + "\x01" + "\x1b" +
                                   counted(std::string(252, 'n')) + counted("") + counted("") + counted(""));
}

// Rules of one-character keys that make the reply exactly `length` bytes long.
void padTo(DataStorage* rules, size_t base, size_t length) {
    size_t left = length - base;
    for (char key = '!'; left > 0; ++key) {
        size_t take = left < 257 ? left : 257;
        if (left - take > 0 && left - take < 3) take -= 3;
        rules->addData(std::string(1, key).c_str(), std::string(take - 3, 'r').c_str());
        left -= take;
    }
}

uint32_t groupOf(const std::string& piece) {
    const auto* b = reinterpret_cast<const uint8_t*>(piece.data() + piece.size() - 4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

TEST_F(Ase, LongRepliesGoInPiecesOfOneGroup) {
    fillInfo();
    service->start();
    Peer browser("127.0.0.7");
    const size_t base = status(browser).size();
    struct Case {
        size_t length;
        std::vector<size_t> pieces;
    };
    const Case cases[] = {{1363, {1363}}, {1364, {1364, 12}}, {4 + 2712, {1364, 1364, 9}}};
    uint32_t lastGroup = 0;
    bool split = false;
    for (const Case& c : cases) {
        host->getRulesData()->clear();
        padTo(host->getRulesData(), base, c.length);
        const Datagrams got = ask(browser, "s");
        std::vector<size_t> lengths;
        std::string body;
        for (const std::string& piece : got) lengths.push_back(piece.size());
        EXPECT_EQ(lengths, c.pieces) << c.length;
        if (got.size() < 2) continue;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].substr(0, 4), "EYE" + std::string(1, static_cast<char>('1' + k))) << c.length;
            EXPECT_EQ(groupOf(got[k]), groupOf(got[0])) << c.length;
            if (got[k].size() != 9) body += got[k].substr(4, got[k].size() - 8);
        }
        EXPECT_EQ(body.size(), c.length - 4);
        if (got.back().size() == 9) {
            EXPECT_EQ(got.back()[4], '\0');
        }
        // Each split reply advances the group by 11, the sender's address and the heartbeat due time.
        const uint32_t sender = 127u | 7u << 24;
        if (split) {
            EXPECT_EQ(groupOf(got[0]) - lastGroup,
                      11u + sender + static_cast<uint32_t>(vosk::matchmaking::ase::heartbeatDueTime()));
        }
        lastGroup = groupOf(got[0]);
        split = true;
    }
}

TEST_F(Ase, BlocksBeginOnlyBeforeTheLimitAndAreWrittenWhole) {
    fillInfo("S", "2");
    for (char key = 'A'; key < 'A' + 40; ++key)
        host->getRulesData()->addData(std::string(1, key).c_str(), std::string(300, 'v').c_str());
    host->getPlayersData()->addData(0u, "playername", "P");
    service->start();
    Peer browser("127.0.0.8");
    const std::string reply = status(browser);
    // Rules of 257 bytes each until one begins past byte 6143; the end of the rules; no player.
    const size_t head = this->head().size() + 2 + 9 + 5 + 6 + 2 + 2 + 3;
    const size_t rulesFitting = (6143 - head) / 257 + 1;
    EXPECT_EQ(reply.size(), head + rulesFitting * 257 + 1);
    EXPECT_GE(reply.size() - 1, 6144u);
    EXPECT_EQ(reply.back(), '\x01');
}

TEST_F(Ase, AnAddressIsAnsweredOnlyWithinItsReplyBudget) {
    vosk::matchmaking::ase::setClock(testClock);  // the budget does not refill while the clock stands
    gNowMs = 7000000;
    fillInfo();
    padTo(host->getRulesData(), 0, 1000);
    service->start();
    Peer flooder("127.0.0.10"), other("127.0.0.11");
    size_t answered = 0, bytes = 0;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 40; ++i)
        for (const std::string& reply : ask(flooder, "s")) {
            ++answered;
            bytes += reply.size();
        }
    // Answered while the address had bytes left: 16384 and the reply that overdrew them.
    EXPECT_GE(bytes, 16384u);
    EXPECT_LT(bytes - 16384, 1100u);
    EXPECT_LT(answered, 40u);
    EXPECT_EQ(ask(flooder, "p"), Datagrams{});  // every kind of answer counts
    EXPECT_EQ(ask(other, "p"), Datagrams{"P"});
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings.rfind("Ostrel: ", 0), 0u) << warnings;
    EXPECT_NE(warnings.find(" queries refused: reply budget spent\n"), std::string::npos) << warnings;
    // A second later the address has its share again.
    gNowMs += 1000;
    EXPECT_EQ(ask(flooder, "p"), Datagrams{"P"});
}

// A browser answered while the port was calm keeps its answers through status queries from 600 new
// addresses a second, each second of the flood, and the strangers are sent no more than their bytes
// of the second (and one reply): the budget of the game port's server-info replies, with the bytes
// of the query ports.
TEST_F(Ase, ABrowserAnsweredWhileCalmKeepsItsAnswersThroughQueriesFromNewAddresses) {
    vosk::matchmaking::ase::setClock(testClock);
    gNowMs = 7000000;
    fillInfo();
    padTo(host->getRulesData(), 0, 600);
    service->start();
    Peer browser("127.0.0.10");
    ASSERT_EQ(ask(browser, "s").size(), 1u);
    korrin_test::SpreadQueries strangers;
    testing::internal::CaptureStderr();
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(testing::Message() << "second " << second << " of the flood");
        gNowMs += 1000;
        const size_t bytes =
            strangers.ask("s", vosk::matchmaking::ase::queryPort(), 600, [] { EXPECT_EQ(ASEQuery_check(), 1); });
        EXPECT_EQ(ask(browser, "s").size(), 1u);
        EXPECT_GT(bytes, 0u);
        EXPECT_LE(bytes, vosk::zarn::ReplyBudget::kQueryPort.strangerBytes + 1400u);
    }
    EXPECT_EQ(strangers.unsent(), 0);
    testing::internal::GetCapturedStderr();
}

TEST_F(Ase, InitialisationBindsUpwardsAndFallsBackToAnyAddress) {
    EXPECT_EQ(ASEQuery_check(), 0);
    EXPECT_STREQ(ASEQuery_error, "not initialized");
    EXPECT_EQ(ASEQuery_shutdown(), 0);
    // The first 33 attempts bind to the address given, the last 31 to any address from the game
    // port + 123 again: with 33 ports taken on 127.0.0.1 every one of the 64 fails.
    struct Case {
        int taken;
        int result;
        int port;  // the query port after the initialisation
    };
    const Case cases[] = {{0, 1, gamePort + 123}, {32, 1, gamePort + 155}, {33, 0, gamePort + 153}};
    for (const Case& c : cases) {
        std::vector<int> held;
        for (int p = gamePort + 123; p < gamePort + 123 + c.taken; ++p) {
            held.push_back(socket(AF_INET, SOCK_DGRAM, 0));
            sockaddr_in a = loopbackAddress("127.0.0.1", p);
            bind(held.back(), reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        EXPECT_EQ(ASEQuery_initialize(gamePort, 0, "127.0.0.1"), c.result) << c.taken;
        EXPECT_EQ(vosk::matchmaking::ase::queryPort(), c.port) << c.taken;
        if (c.result == 0) {
            EXPECT_STREQ(ASEQuery_error, "bind failed");
            EXPECT_EQ(ASEQuery_check(), 0);
        } else {
            EXPECT_EQ(ASEQuery_shutdown(), 0);
        }
        for (int fd : held) close(fd);
    }
    // A failed start leaves the service stopped with the framed message; a later start works.
    std::vector<int> held;
    for (int p = gamePort + 123; p < gamePort + 156; ++p) {
        held.push_back(socket(AF_INET, SOCK_DGRAM, 0));
        sockaddr_in a = loopbackAddress("127.0.0.1", p);
        bind(held.back(), reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    testing::internal::CaptureStderr();
    service->start();
    service->update();  // stopped: does nothing, prints nothing
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n\n\n******************\nOstrel.dll Init Error: Failed to execute ASEQuery_init!\n"
              "******************\n\n\n\n\n");
    EXPECT_FALSE(service->active());
    for (int fd : held) close(fd);
    service->start();
    EXPECT_TRUE(service->active());
    // Another holder shutting the layer down makes the service's checks fail, framed, each update.
    ASEQuery_shutdown();
    testing::internal::CaptureStderr();
    service->update();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n\n\n******************\nOstrel.so:\n  Ostrel.dll: 0\n******************\n\n\n\n\n");
}

TEST_F(Ase, TheServiceRunsTheLayerOnceAndTheNewestServiceIsAsked) {
    fillInfo("first");
    service->stop();  // not started: nothing
    service->start();
    Peer browser;
    // A second start does not open the port again: a datagram waiting on it is still answered.
    browser.send("pa", vosk::matchmaking::ase::queryPort());
    service->start();
    EXPECT_EQ(ASEQuery_check(), 1);
    EXPECT_EQ(browser.receive(), Datagrams{"Pa"});

    HostMatchmaking other(basic, info, players, teams, rules, this, "tessiq", "tessiq");
    other.setGamePort(static_cast<unsigned int>(gamePort));
    other.getInfoData()->addData("hostname", "second");
    auto* newer = static_cast<vosk::matchmaking::IHostService*>(new Ostrel("ase", &other, "127.0.0.1", 23001));
    newer->start();  // the layer is opened again at the same port
    std::string reply = status(browser);
    EXPECT_EQ(reply.substr(head().size(), 7), counted("second"));
    // The newer service released: the layer no longer reaches a service, the reply keeps its head.
    delete static_cast<Ostrel*>(newer);
    service->start();
    EXPECT_EQ(ASEQuery_check(), 0);  // the newer one's release closed the layer
    ASSERT_EQ(ASEQuery_initialize(gamePort, 0, "127.0.0.1"), 1);
    EXPECT_EQ(status(browser), head() + "\x01");
    // Released while started, the service closes its port.
    service->stop();
    service->start();
    delete service;
    service = nullptr;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = loopbackAddress("127.0.0.1", gamePort + 123);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    close(fd);
}

// Stand-in masters on loopback addresses, named through the environment.
class AseMasters : public Ase {
protected:
    void SetUp() override {
        Ase::SetUp();
        vosk::matchmaking::ase::setClock(testClock);
        // The due time lives as long as the module: start the clock where it is due.
        const int32_t due = vosk::matchmaking::ase::heartbeatDueTime();
        gNowMs = due != 0 ? due : 1000000;
    }
    Peer primary{"127.0.0.1"};
    Peer secondary{"127.0.0.2"};
};

TEST_F(AseMasters, HeartbeatsGoToBothMastersOnTheirSchedule) {
    setenv("KORRIN_ASE_MASTER", ("127.0.0.1:" + std::to_string(primary.port())).c_str(), 1);
    setenv("KORRIN_ASE_MASTER2", ("127.0.0.2:" + std::to_string(secondary.port())).c_str(), 1);
    ASSERT_EQ(ASEQuery_initialize(gamePort, 1, "127.0.0.1"), 1);
    const std::string beat = "\\hb\\" + std::to_string(gamePort + 123) + "\\korrin";
    EXPECT_EQ(ASEQuery_check(), 1);
    EXPECT_EQ(secondary.receive(), Datagrams{beat});
    EXPECT_EQ(primary.receive(), Datagrams{beat});
    EXPECT_LT(secondary.lastArrival, primary.lastArrival);
    EXPECT_EQ(primary.lastSourcePort, gamePort + 123);
    EXPECT_EQ(secondary.lastSourcePort, gamePort + 123);
    // Gaps of 15 s doubling up to 32 min, then 32 min on.
    const int gaps[] = {15, 30, 60, 120, 240, 480, 960, 1920, 1920};
    for (int gap : gaps) {
        gNowMs += (gap - 1) * 1000;
        ASEQuery_check();
        EXPECT_EQ(primary.receive(), Datagrams{}) << gap;
        gNowMs += 1000;
        ASEQuery_check();
        EXPECT_EQ(primary.receive(), Datagrams{beat}) << gap;
        EXPECT_EQ(secondary.receive(), Datagrams{beat}) << gap;
    }
    // A new initialisation starts the interval again and keeps the due time.
    ASSERT_EQ(ASEQuery_initialize(gamePort, 1, "127.0.0.1"), 1);
    gNowMs += 1919000;
    ASEQuery_check();
    EXPECT_EQ(primary.receive(), Datagrams{});
    gNowMs += 1000;
    ASEQuery_check();
    EXPECT_EQ(primary.receive(), Datagrams{beat});
    gNowMs += 15000;
    ASEQuery_check();
    EXPECT_EQ(primary.receive(), Datagrams{beat});
    ASEQuery_shutdown();
}

// Started as a service, the layer beats on the clock its host hands down.
TEST_F(AseMasters, TheServiceBeatsOnTheClockOfItsHost) {
    setenv("KORRIN_ASE_MASTER", ("127.0.0.1:" + std::to_string(primary.port())).c_str(), 1);
    vosk::matchmaking::ase::setClock(nullptr);
    const vosk::zarn::ManualClock clock(int64_t{gNowMs} * 1000000);
    host->setClock(clock);
    service->start();
    const std::string beat = "\\hb\\" + std::to_string(gamePort + 123) + "\\korrin";
    service->update();
    EXPECT_EQ(primary.receive(), Datagrams{beat});
    clock.advanceSeconds(14.0);
    service->update();
    EXPECT_EQ(primary.receive(), Datagrams{});
    clock.advanceSeconds(1.0);
    service->update();
    EXPECT_EQ(primary.receive(), Datagrams{beat});
    service->stop();
}

TEST_F(AseMasters, TheFallbackStandsInForTheUnnamedPrimaryWithItsDayLongGap) {
    setenv("KORRIN_ASE_FALLBACK", ("127.0.0.1:" + std::to_string(primary.port())).c_str(), 1);
    ASSERT_EQ(ASEQuery_initialize(gamePort, 1, nullptr), 1);
    const std::string beat = "\\hb\\" + std::to_string(gamePort + 123) + "\\korrin";
    ASEQuery_check();
    EXPECT_EQ(primary.receive(), Datagrams{beat});
    const int gaps[] = {15, 30, 86400, 120, 240};
    for (int gap : gaps) {
        gNowMs += (gap - 1) * 1000;
        ASEQuery_check();
        EXPECT_EQ(primary.receive(), Datagrams{}) << gap;
        gNowMs += 1000;
        ASEQuery_check();
        EXPECT_EQ(primary.receive(), Datagrams{beat}) << gap;
    }
    EXPECT_EQ(secondary.receive(), Datagrams{});
    ASEQuery_shutdown();
}

TEST_F(AseMasters, TheVerificationAnswerHoldsUntilTheTableIsBuiltAgain) {
    setenv("KORRIN_ASE_MASTER", ("127.0.0.1:" + std::to_string(primary.port())).c_str(), 1);
    ASSERT_EQ(ASEQuery_initialize(gamePort, 1, nullptr), 1);
    Peer near("127.0.0.9"), far("127.0.1.9");
    const std::string challenge = "v\x01\x02\x03\x04\x05\x06\x07\x08";
    const Datagrams first = ask(near, challenge);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].size(), 5u);
    EXPECT_EQ(first[0][0], 'V');
    EXPECT_EQ(ask(near, challenge), first);
    EXPECT_NE(ask(near, "v\x01\x02\x03\x04\x05\x06\x07\x09"), first);
    EXPECT_EQ(ask(far, challenge), Datagrams{});  // another /24 than the primary's
    ASSERT_EQ(ASEQuery_initialize(gamePort, 1, nullptr), 1);
    EXPECT_NE(ask(near, challenge), first);
    // Without masters nothing is looked up or sent, and no challenge is answered.
    unsetenv("KORRIN_ASE_MASTER");
    ASSERT_EQ(ASEQuery_initialize(gamePort, 1, nullptr), 1);
    primary.receive();
    EXPECT_EQ(ask(near, challenge), Datagrams{});
    gNowMs += 3600000;
    ASEQuery_check();
    EXPECT_EQ(primary.receive(), Datagrams{});
    ASEQuery_shutdown();
}

TEST_F(AseMasters, TheStandAlonePairBeatsFrom5To320Seconds) {
    EXPECT_EQ(ASEMaster_init(1), 0);  // no master named
    EXPECT_EQ(ASEMaster_heartbeat(-1, 14567, "korrin"), -999);
    setenv("KORRIN_ASE_MASTER", ("127.0.0.1:" + std::to_string(primary.port())).c_str(), 1);
    ASSERT_EQ(ASEMaster_init(1), 1);
    const std::string beat = "\\heartbeat\\14567\\gamename\\korrin\\";
    static int64_t start = 5000000000;  // past any due time an earlier run left
    gNowMs = start += 100000000;
    EXPECT_EQ(ASEMaster_heartbeat(-1, 14567, "korrin"), static_cast<int>(beat.size()));
    EXPECT_EQ(primary.receive(), Datagrams{beat});
    for (int gap : {5, 10, 20, 40, 80, 160, 320, 320}) {
        gNowMs += (gap - 1) * 1000;
        EXPECT_EQ(ASEMaster_heartbeat(-1, 14567, "korrin"), 0) << gap;
        gNowMs += 1000;
        EXPECT_EQ(ASEMaster_heartbeat(-1, 14567, "korrin"), static_cast<int>(beat.size())) << gap;
    }
    EXPECT_EQ(primary.receive().size(), 8u);
}

}  // namespace
