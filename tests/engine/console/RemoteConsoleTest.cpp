// The remote console server on loopback: login, framing, dispatch to services, hostile clients.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <functional>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/PeerLineBudget.h"
#include "engine/console/OldConsole.h"
#include "engine/console/RemoteConsole.h"
#include "engine/console/RemoteConsoleServices.h"
#include "engine/console/ServerService.h"
#include "support/TextCount.h"

extern char** environ;

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

const char* const kUser = "admin";
const char* const kPassword = "s3cret";

std::string u32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = char(v >> (8 * i));
    return s;
}

uint32_t readU32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(s[at + i]);
    return v;
}

// A loopback address of its own for each number.
std::string fromAddress(int n) { return "127.0.0." + std::to_string(n); }

std::string request(const std::vector<std::string>& strings) {
    std::string out = u32(uint32_t(strings.size()));
    for (const auto& s : strings) out += u32(uint32_t(s.size())) + s;
    return out;
}

// A service that records what reaches it and answers with fixed strings.
class EchoService : public ServerService {
public:
    explicit EchoService(const std::string& name, std::vector<std::string> answer = {"pong"})
        : ServerService(name), mAnswer(std::move(answer)) {}
    bool handleMessage(std::list<std::string>& in, std::list<std::string>& out) override {
        requests.emplace_back(in.begin(), in.end());
        out.insert(out.end(), mAnswer.begin(), mAnswer.end());
        return true;
    }
    bool handleMessage(std::list<std::string>& in) override {
        oneWay.emplace_back(in.begin(), in.end());
        return true;
    }
    bool getMessageToSend(std::list<std::string>&) override { return true; }
    bool handleUpdate() override {
        ++updates;
        return true;
    }
    std::vector<std::vector<std::string>> requests, oneWay;
    int updates = 0;

private:
    std::vector<std::string> mAnswer;
};

// A non-blocking loopback client; the server runs on the same thread, so every wait polls it.
class Client {
public:
    // `from` is the loopback address the client connects from.
    explicit Client(int port, const char* from = nullptr) {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from, &local.sin_addr);
            EXPECT_EQ(::bind(mFd, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        EXPECT_EQ(::connect(mFd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
        fcntl(mFd, F_SETFL, fcntl(mFd, F_GETFL, 0) | O_NONBLOCK);
    }
    ~Client() { closeNow(); }
    void closeNow() {
        if (mFd >= 0) ::close(mFd);
        mFd = -1;
    }
    // Sends everything, polling the server while the socket is full; stops when the server
    // has closed the connection.
    void send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(mFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += size_t(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (onBlock) onBlock();
            } else {
                return;
            }
        }
    }
    void drain() {
        char buf[65536];
        for (;;) {
            ssize_t n = ::recv(mFd, buf, sizeof(buf), 0);
            if (n > 0) {
                in.append(buf, size_t(n));
                continue;
            }
            if (n == 0) eof = true;
            return;
        }
    }
    std::string take(size_t n) {
        std::string s = in.substr(0, n);
        in.erase(0, n);
        return s;
    }
    std::string scramble(const std::string& text) const {
        std::string s(text);
        for (size_t i = 0; i < s.size(); ++i) s[i] = char(s[i] ^ challenge[i % 10]);
        return s;
    }
    std::string loginBytes(const std::string& user, const std::string& password) const {
        return u32(uint32_t(user.size())) + scramble(user) + u32(uint32_t(password.size())) + scramble(password);
    }
    // A whole batch at the front of the input, or false.
    bool parseBatch(std::vector<std::string>& out) {
        if (in.size() < 4) return false;
        uint32_t count = readU32(in, 0);
        size_t at = 4;
        std::vector<std::string> strings;
        for (uint32_t i = 0; i < count; ++i) {
            if (in.size() < at + 4) return false;
            uint32_t len = readU32(in, at);
            if (in.size() < at + 4 + len) return false;
            EXPECT_GE(len, 1u);
            EXPECT_EQ(in[at + 4 + len - 1], '\0');
            strings.push_back(in.substr(at + 4, len - 1));
            at += 4 + len;
        }
        in.erase(0, at);
        out = strings;
        return true;
    }

    int mFd = -1;
    std::function<void()> onBlock;
    std::string in;
    bool eof = false;
    std::string challenge;
};

class RemoteConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        setChannelStream(&log);
        server = std::make_unique<Server>(0, kUser, kPassword, clock);
        server->setListenAddress("127.0.0.1");
        server->addService(&echo);
        ASSERT_TRUE(server->run());
        port = server->getListeningPort();
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        server.reset();
        setChannelStream(nullptr);
    }

    // Polls the server until the condition holds; generous time-out for a loaded machine.
    bool pump(const std::function<bool()>& done, std::vector<Client*> clients = {}) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            server->run();
            for (Client* c : clients) c->drain();
            if (done()) return true;
            usleep(500);
        }
        return false;
    }
    void pollFor(int rounds, std::vector<Client*> clients = {}) {
        for (int i = 0; i < rounds; ++i) {
            server->run();
            usleep(500);
            for (Client* c : clients) c->drain();
        }
    }
    std::unique_ptr<Client> connectClient(const char* from = nullptr) {
        auto c = std::make_unique<Client>(port, from);
        Client* p = c.get();
        p->onBlock = [this] {
            server->run();
            usleep(200);
        };
        EXPECT_TRUE(pump([&] { return p->in.size() >= 10 || p->eof; }, {p}));
        p->challenge = p->take(10);
        return c;
    }
    // Connects and logs in; expects the result byte `expected`.
    std::unique_ptr<Client> login(const std::string& user, const std::string& password, char expected = 1,
                                  const char* from = nullptr) {
        auto c = connectClient(from);
        Client* p = c.get();
        p->send(p->loginBytes(user, password));
        EXPECT_TRUE(pump([&] { return !p->in.empty() || p->eof; }, {p}));
        EXPECT_EQ(p->take(1), std::string(1, expected));
        return c;
    }
    std::vector<std::string> ask(Client& c, const std::vector<std::string>& strings) {
        c.send(request(strings));
        std::vector<std::string> batch;
        EXPECT_TRUE(pump([&] { return c.parseBatch(batch) || c.eof; }, {&c}));
        return batch;
    }
    bool waitClosed(Client& c) {
        return pump([&] { return c.eof; }, {&c});
    }
    void expectAllLogIn(std::vector<std::unique_ptr<Client>>& clients);

    std::ostringstream log;
    EchoService echo{"Echo"};
    ManualClock clock;  // the server's deadlines; the tests move it
    std::unique_ptr<Server> server;
    int port = 0;
};

TEST_F(RemoteConsoleTest, ChallengeIsTenBytesBelow255SentBeforeAnythingElse) {
    auto c = connectClient();
    ASSERT_EQ(c->challenge.size(), 10u);
    for (char b : c->challenge) EXPECT_NE(uint8_t(b), 255);
    EXPECT_TRUE(c->in.empty());
    EXPECT_NE(log.str().find("\nSTREAM_INFO: RemoteConsole connected from 127.0.0.1:"), std::string::npos);
    auto d = connectClient();
    EXPECT_NE(c->challenge, d->challenge);  // drawn afresh for every connection
}

TEST_F(RemoteConsoleTest, LoginResults) {
    struct Case {
        std::string user, password;
        char result;
    } cases[] = {
        {kUser, kPassword, 1},
        {kUser, std::string(kPassword) + std::string(1, '\0') + "tail", 1},  // cut at the zero of the plain text
        {kUser, "wrong", 0},
        {"Admin", kPassword, 0},  // names compare case-sensitively
        {kUser, "s3cre", 0},
        {"", "", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.user + "/" + k.password);
        log.str("");
        auto c = login(k.user, k.password, k.result);
        if (k.result == 0) {
            EXPECT_TRUE(waitClosed(*c));
            EXPECT_NE(log.str().find("\nSTREAM_WARNING: Remoteconn auth failed"), std::string::npos);
            EXPECT_EQ(log.str().find("wrong"), std::string::npos);  // no password in the log
        } else {
            EXPECT_EQ(ask(*c, {"Echo"}), std::vector<std::string>{"pong"});
        }
        EXPECT_NE(log.str().find("\nSTREAM_WARNING: remote conn user " + k.user), std::string::npos);
    }
}

TEST_F(RemoteConsoleTest, UserNameIsEscapedInTheLog) {
    auto c = login("ev\nil\"\\", "x", 0);
    EXPECT_NE(log.str().find("remote conn user ev\\x0ail\\\"\\\\"), std::string::npos);
}

TEST_F(RemoteConsoleTest, LoginFieldsSplitIntoSingleBytesStillLogIn) {
    auto c = connectClient();
    std::string bytes = c->loginBytes(kUser, kPassword);
    for (char b : bytes) {
        c->send(std::string(1, b));
        pollFor(2, {c.get()});
    }
    ASSERT_TRUE(pump([&] { return !c->in.empty(); }, {c.get()}));
    EXPECT_EQ(c->take(1), std::string(1, '\1'));
    std::string req = request({"Echo", "a", "bc"});
    for (char b : req) {
        c->send(std::string(1, b));
        pollFor(1, {c.get()});
    }
    std::vector<std::string> batch;
    ASSERT_TRUE(pump([&] { return c->parseBatch(batch); }, {c.get()}));
    EXPECT_EQ(batch, std::vector<std::string>{"pong"});
    ASSERT_EQ(echo.requests.size(), 1u);
    EXPECT_EQ(echo.requests[0], (std::vector<std::string>{"a", "bc"}));
}

TEST_F(RemoteConsoleTest, HeaderDecidesServiceAndOneWay) {
    auto c = login(kUser, kPassword);
    // One-way: the service gets the payload, no batch comes back.
    c->send(request({"Echo 1", "x"}));
    ASSERT_TRUE(pump([&] { return echo.oneWay.size() == 1; }));
    // Not one-way for any other word; the batch carries the reply.
    for (const char* header : {"Echo 0", "Echo", "Echo two", "Echo 2", "  Echo\t10"}) {
        SCOPED_TRACE(header);
        EXPECT_EQ(ask(*c, {header, "p"}), std::vector<std::string>{"pong"});
    }
    // Unknown service, empty header, no strings at all: nothing is called and nothing is sent.
    c->send(request({"Nobody", "x"}) + request({""}) + request({}) + request({"Echo 1", "y"}));
    ASSERT_TRUE(pump([&] { return echo.oneWay.size() == 2; }, {c.get()}));
    pollFor(20, {c.get()});
    EXPECT_TRUE(c->in.empty());
    EXPECT_EQ(echo.oneWay[0], std::vector<std::string>{"x"});
    EXPECT_EQ(echo.oneWay[1], std::vector<std::string>{"y"});
    // Strings are cut at their first zero byte.
    EXPECT_EQ(ask(*c, {std::string("Echo\0 1", 7), std::string("ab\0cd", 5)}), std::vector<std::string>{"pong"});
    EXPECT_EQ(echo.requests.back(), std::vector<std::string>{"ab"});
}

TEST_F(RemoteConsoleTest, HostileAnnouncementsCloseOnlyThatConnection) {
    auto good = login(kUser, kPassword);
    struct Case {
        const char* what;
        std::function<std::string(Client&)> bytes;
        const char* warning;
    } cases[] = {
        {"user name of 40 bytes", [](Client&) { return u32(40) + std::string(40, 'a'); }, "a user name of 40 bytes"},
        {"password of 2^32-1 bytes", [](Client& c) { return u32(5) + c.scramble(kUser) + u32(0xffffffffu); },
         "a password of 4294967295 bytes"},
        {"request of 2^32-1 strings", [](Client& c) { return c.loginBytes(kUser, kPassword) + u32(0xffffffffu); },
         "request of 4294967295 strings"},
        {"string of 2 GiB", [](Client& c) { return c.loginBytes(kUser, kPassword) + u32(2) + u32(0x7fffffffu); },
         "request string of 2147483647 bytes refused: at most 65536 bytes per string"},
        {"request of 2 MiB in total",
         [](Client& c) {
             return c.loginBytes(kUser, kPassword) + u32(40) + u32(4) + "Echo" + [] {
                 std::string s;
                 for (int i = 0; i < 39; ++i) s += u32(60000) + std::string(60000, 'z');
                 return s;
             }();
         },
         "the limit of 1048576 bytes per request"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        log.str("");
        auto bad = connectClient();
        bad->send(k.bytes(*bad));
        EXPECT_TRUE(waitClosed(*bad));
        EXPECT_NE(log.str().find(k.warning), std::string::npos) << log.str();
        EXPECT_EQ(ask(*good, {"Echo", std::string(k.what)}), std::vector<std::string>{"pong"});
    }
    EXPECT_EQ(server->getConnectionCount(), 1u);
}

TEST_F(RemoteConsoleTest, ClientVanishingMidBatchIsDroppedInTheSamePoll) {
    auto good = login(kUser, kPassword);
    {
        auto gone = login(kUser, kPassword);
        gone->send(u32(3) + u32(4) + "Echo" + u32(100) + "only part");
        pollFor(5);
        gone->closeNow();
    }
    ASSERT_TRUE(pump([&] { return server->getConnectionCount() == 1; }));
    EXPECT_EQ(echo.getConnectionCount(), 1);
    EXPECT_EQ(ask(*good, {"Echo"}), std::vector<std::string>{"pong"});
    EXPECT_TRUE(echo.requests.size() == 1);  // the broken request reached no service
}

TEST_F(RemoteConsoleTest, LargeReplyIsDeliveredWhole) {
    // Far more than the socket buffers take at once: the rest goes out over later polls.
    std::vector<std::string> big;
    for (int i = 0; i < 8; ++i) big.push_back(std::string(512 * 1024, char('a' + i)));
    EchoService bulk("Bulk", big);
    server->addService(&bulk);
    auto c = login(kUser, kPassword);
    c->send(request({"Bulk"}));
    pollFor(50);  // the client reads nothing yet, so the server's writes would block
    std::vector<std::string> batch;
    ASSERT_TRUE(pump([&] { return c->parseBatch(batch); }, {c.get()}));
    EXPECT_TRUE(batch == big);
    EXPECT_EQ(ask(*c, {"Echo"}), std::vector<std::string>{"pong"});
}

TEST_F(RemoteConsoleTest, FloodOfBadLoginsLocksOutTheAddressOnly) {
    server->setLoginLimit(3, 3600);
    auto good = login(kUser, kPassword);
    for (int i = 0; i < 3; ++i) {
        auto bad = login(kUser, "guess" + std::to_string(i), 0);
        EXPECT_TRUE(waitClosed(*bad));
    }
    EXPECT_NE(log.str().find("3 failed logins from 127.0.0.1"), std::string::npos);
    EXPECT_EQ(log.str().find("guess"), std::string::npos);
    // Turned away before a challenge, even with the right password.
    Client late(port);
    ASSERT_TRUE(waitClosed(late));
    EXPECT_TRUE(late.in.empty());
    EXPECT_NE(log.str().find("refused after too many failed logins"), std::string::npos);
    // The logged-in client goes on.
    EXPECT_EQ(ask(*good, {"Echo"}), std::vector<std::string>{"pong"});
}

// Thirty guesses sent at once from one address, each on a connection of its own, the right
// password last; a connection turned away before its challenge is opened again, as an attacker
// would. Five wrong passwords are weighed, then the address is locked: every later password, the
// right one too, is refused unread. Another address still logs in with the right password.
TEST_F(RemoteConsoleTest, GuessesSentTogetherOnManyConnectionsAreWeighedFiveAMinute) {
    std::vector<std::string> guesses;
    guesses.reserve(30);
    for (int i = 0; i < 29; ++i) guesses.push_back("guess" + std::to_string(i));
    guesses.push_back(kPassword);
    std::vector<char> result(guesses.size(), 0);  // the result byte, 0 while none came
    for (int round = 0; round < 8; ++round) {
        std::vector<size_t> of;
        std::vector<std::unique_ptr<Client>> open;
        for (size_t i = 0; i < guesses.size(); ++i)
            if (result[i] == 0) {
                of.push_back(i);
                open.push_back(std::make_unique<Client>(port));
            }
        std::vector<bool> sent(open.size(), false);
        ASSERT_TRUE(pump([&] {
            bool over = true;
            for (size_t k = 0; k < open.size(); ++k) {
                Client& c = *open[k];
                c.drain();
                if (!sent[k] && c.in.size() >= 10) {
                    c.challenge = c.take(10);
                    c.send(c.loginBytes(kUser, guesses[of[k]]));
                    sent[k] = true;
                }
                if (sent[k] && !c.in.empty())
                    result[of[k]] = c.in[0];
                else if (!c.eof)
                    over = false;
            }
            return over;
        }));
    }
    EXPECT_EQ(std::count(result.begin(), result.end(), '\1'), 0);
    // More were refused after their passwords came than were weighed; the others were never
    // challenged.
    EXPECT_GT(std::count(result.begin(), result.end(), '\0'), 5);
    EXPECT_EQ(korrin_test::occurrences(log.str(), "\nSTREAM_WARNING: Remoteconn auth failed"), 5) << log.str();
    EXPECT_NE(log.str().find("5 failed logins from 127.0.0.1"), std::string::npos);
    auto admin = login(kUser, kPassword, 1, "127.0.0.2");
    EXPECT_EQ(ask(*admin, {"Echo"}), std::vector<std::string>{"pong"});
}

TEST_F(RemoteConsoleTest, QueuedInfoLinesReachEveryIdleClientOnce) {
    ConsoleInfoServer info(nullptr, "ConsoleInfo");
    server->addService(&info);
    info.setActive(true);
    EXPECT_FALSE(info.isActive());
    auto a = login(kUser, kPassword);
    auto b = login(kUser, kPassword);
    EXPECT_TRUE(info.isActive());
    EXPECT_EQ(info.getConnectionCount(), 2);
    pollFor(5, {a.get(), b.get()});
    info.addMessageToSend("chat line");
    server->run();  // one poll: both idle clients collect it
    EXPECT_TRUE(info.getPending().empty());
    std::vector<std::string> ba, bb;
    ASSERT_TRUE(pump(
        [&] {
            if (ba.empty()) a->parseBatch(ba);
            if (bb.empty()) b->parseBatch(bb);
            return !ba.empty() && !bb.empty();
        },
        {a.get(), b.get()}));
    EXPECT_EQ(ba, std::vector<std::string>{"chat line"});
    EXPECT_EQ(bb, ba);
    pollFor(10, {a.get(), b.get()});  // not sent again
    EXPECT_TRUE(a->in.empty());
    EXPECT_TRUE(b->in.empty());
}

TEST_F(RemoteConsoleTest, WhenFullTheOldestClientNotLoggedInGivesWayAndLoggedInOnesStay) {
    server->setConnectionLimits(2, 3);
    auto in = login(kUser, kPassword);
    auto idle = connectClient();
    auto newcomer = connectClient();  // takes the idle client's place
    EXPECT_TRUE(waitClosed(*idle));
    EXPECT_NE(log.str().find("Remote console full: closing a client from 127.0.0.1"), std::string::npos);
    newcomer->send(newcomer->loginBytes(kUser, kPassword));
    ASSERT_TRUE(pump([&] { return !newcomer->in.empty(); }, {newcomer.get()}));
    EXPECT_EQ(newcomer->take(1), std::string(1, '\1'));

    // Every place logged in: a new client waits in the queue, and gets its place when one ends.
    Client waiting(port);
    pollFor(20, {&waiting});
    EXPECT_TRUE(waiting.in.empty());
    in->closeNow();
    ASSERT_TRUE(pump([&] { return waiting.in.size() >= 10; }, {&waiting}));
    // A client that does not log in is closed after its deadline; logged-in ones have none.
    pollFor(5, {&waiting});
    clock.advanceSeconds(3.0);
    pollFor(5, {&waiting});
    EXPECT_FALSE(waiting.eof);  // not before the deadline has passed
    clock.advanceMilliseconds(1);
    ASSERT_TRUE(pump([&] { return waiting.eof; }, {&waiting}));
    EXPECT_NE(log.str().find("did not log in within 3 seconds"), std::string::npos);
    EXPECT_EQ(ask(*newcomer, {"Echo"}), std::vector<std::string>{"pong"});
}

TEST_F(RemoteConsoleTest, IdleClientsOfOneAddressDoNotLockOutALoginFromAnother) {
    // Idle clients of ten addresses fill every place; forty more of one address are turned away.
    std::vector<std::unique_ptr<Client>> idle;
    idle.reserve(80);
    for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<Client>(port, fromAddress(10 + i % 10).c_str()));
    ASSERT_TRUE(pump([&] { return server->getConnectionCount() == 32; }));
    for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<Client>(port));
    pollFor(20);
    // One burst was accepted in one poll; later ones take the places of the oldest.
    auto admin = login(kUser, kPassword, 1, "127.0.0.2");
    EXPECT_EQ(ask(*admin, {"Echo"}), std::vector<std::string>{"pong"});
    // The log says little about a flood: a few lines per address, then how many were left out.
    size_t connectedLines = 0;
    for (size_t at = log.str().find("connected from 127.0.0.1:"); at != std::string::npos;
         at = log.str().find("connected from 127.0.0.1:", at + 1))
        ++connectedLines;
    EXPECT_LE(connectedLines, 10u);
}

TEST_F(RemoteConsoleTest, OneAddressKeepsOnlyAFewClientsThatHaveNotLoggedIn) {
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < Server::MaxPendingPerAddress; ++i) idle.push_back(connectClient());
    // Before the oldest has had its grace, one more is turned away before its challenge.
    Client early(port);
    ASSERT_TRUE(waitClosed(early));
    EXPECT_TRUE(early.in.empty());
    EXPECT_NE(log.str().find("refused: 4 of its clients have not logged in yet"), std::string::npos);
    for (auto& c : idle) EXPECT_FALSE(c->eof);
    clock.advanceSeconds(Server::PendingGraceSeconds);
    auto late = connectClient();  // the address is at its cap: its oldest client gives way
    EXPECT_TRUE(waitClosed(*idle.front()));
    for (size_t i = 1; i < idle.size(); ++i) EXPECT_FALSE(idle[i]->eof);
    EXPECT_EQ(server->getConnectionCount(), size_t(Server::MaxPendingPerAddress));
}

TEST_F(RemoteConsoleTest, LoginsArrivingTogetherAreAcceptedInOnePollAndAllSucceed) {
    // Five addresses, each at its cap of clients that have not logged in.
    std::vector<std::unique_ptr<Client>> clients;
    clients.reserve(20);
    for (int i = 0; i < 20; ++i) clients.push_back(std::make_unique<Client>(port, fromAddress(20 + i % 5).c_str()));
    usleep(50000);  // let the handshakes complete
    server->run();
    EXPECT_EQ(server->getConnectionCount(), 20u);
    expectAllLogIn(clients);
}

// Idle clients of ten addresses hold every place and have had their grace: twenty logins of five
// addresses arriving together each take an idle client's place, never one of theirs, although
// their addresses then hold the most clients that have not logged in.
TEST_F(RemoteConsoleTest, LoginsArrivingTogetherWhenFullTakeThePlacesOfIdleClientsThatHadTheirGrace) {
    std::vector<std::unique_ptr<Client>> idle;
    idle.reserve(32);
    for (int i = 0; i < 32; ++i) idle.push_back(std::make_unique<Client>(port, fromAddress(10 + i % 10).c_str()));
    ASSERT_TRUE(pump([&] { return server->getConnectionCount() == 32; }));
    clock.advanceSeconds(Server::PendingGraceSeconds);
    std::vector<std::unique_ptr<Client>> clients;
    clients.reserve(20);
    for (int i = 0; i < 20; ++i) clients.push_back(std::make_unique<Client>(port, fromAddress(20 + i % 5).c_str()));
    usleep(50000);  // let the handshakes complete
    expectAllLogIn(clients);
    std::vector<Client*> idleOnes;
    idleOnes.reserve(idle.size());
    for (auto& c : idle) idleOnes.push_back(c.get());
    pollFor(4, idleOnes);
    EXPECT_EQ(std::count_if(idleOnes.begin(), idleOnes.end(), [](const Client* c) { return c->eof; }), 20);
}

// Each of the clients takes its challenge, then all send the right password at once: each is
// accepted.
void RemoteConsoleTest::expectAllLogIn(std::vector<std::unique_ptr<Client>>& clients) {
    std::vector<Client*> all;
    for (auto& c : clients) all.push_back(c.get());
    ASSERT_TRUE(pump(
        [&] {
            for (Client* c : all)
                if (c->in.size() < 10) return false;
            return true;
        },
        all));
    for (Client* c : all) {
        c->challenge = c->take(10);
        c->send(c->loginBytes(kUser, kPassword));
    }
    ASSERT_TRUE(pump(
        [&] {
            for (Client* c : all)
                if (c->in.empty()) return false;
            return true;
        },
        all));
    for (Client* c : all) EXPECT_EQ(c->take(1), std::string(1, '\1'));
}

// Lines of the log since `from` (each begins with its line break).
int linesIn(const std::string& log, size_t from = 0) {
    return korrin_test::occurrences(log.substr(from), "\nSTREAM_") +
           korrin_test::occurrences(log.substr(from), "\nFORMAT_");
}

// 200 connections of one address within a second, each sending a user name (or, every other one,
// a user name of 4 GB) and closing: what the log says of them stays within the address's budget of
// ten lines (a client's arrival taking its user name with it), and the next line about the address
// after the window tells in one count how many were left out.
TEST_F(RemoteConsoleTest, ClientsOfOneAddressThatNeverLogInWriteWithinItsBudget) {
    log.str("");  // the listener's own lines
    for (int i = 0; i < 200; ++i) {
        Client c(port, "127.0.0.2");
        c.send(i % 2 == 0 ? u32(5) + "guest" : u32(0xffffffffu));
        c.closeNow();
        pollFor(1);
        clock.advanceMilliseconds(4);
    }
    ASSERT_TRUE(pump([&] { return server->getConnectionCount() == 0; }));
    const std::string flood = log.str();
    const int names = korrin_test::occurrences(flood, "remote conn user ");
    EXPECT_LE(linesIn(flood) - names, 10) << flood;
    EXPECT_LE(names, korrin_test::occurrences(flood, "RemoteConsole connected from 127.0.0.2")) << flood;
    EXPECT_EQ(korrin_test::occurrences(flood, "left out"), 0) << flood;
    clock.advanceSeconds(10.0);
    auto next = connectClient("127.0.0.2");
    EXPECT_EQ(korrin_test::occurrences(log.str(), "more lines about 127.0.0.2 left out"), 1) << log.str();
}

// Clients of 31 addresses that never log in, ten of each within a second, each sending a user
// name: each address stays within its own budget, and all of them together within the budget of
// the lines about all peers (forty a second); the next second begins with one line that counts what
// it left out.
TEST_F(RemoteConsoleTest, ThirtyOneAddressesWriteWithinTheSharedBudget) {
    log.str("");  // the listener's own lines
    for (int round = 0; round < 10; ++round)
        for (int a = 0; a < 31; ++a) {
            Client c(port, fromAddress(10 + a).c_str());
            c.send(u32(5) + "guest");
            c.closeNow();
            pollFor(1);
            clock.advanceMilliseconds(2);
        }
    ASSERT_TRUE(pump([&] { return server->getConnectionCount() == 0; }));
    const std::string second = log.str();
    EXPECT_LE(linesIn(second), PeerLineBudget::kLinesPerSecond) << second;
    std::cout << "[ info ] " << second.size() << " bytes of log in the second of 310 clients of 31 addresses\n";
    clock.advanceSeconds(1.0);
    auto next = connectClient(fromAddress(50).c_str());
    EXPECT_EQ(korrin_test::occurrences(log.str(), "more lines about peers not logged (all addresses together)"), 1)
        << log.str().substr(second.size());
}

// Lines about an address: a burst within the window, then the first line allowed after the window
// says how many were left out; each address counts on its own.
TEST(RemoteConsolePeerLog, ABurstPerAddressAndTheCountOfTheLinesLeftOut) {
    PeerLogLimit limit(2, 10.0);
    int leftOut = -1;
    EXPECT_TRUE(limit.allow(1, 0.0, leftOut));
    EXPECT_TRUE(limit.allow(1, 1.0, leftOut));
    EXPECT_FALSE(limit.allow(1, 2.0, leftOut));
    EXPECT_FALSE(limit.allow(1, 9.0, leftOut));
    EXPECT_TRUE(limit.allow(2, 9.0, leftOut));
    EXPECT_EQ(leftOut, 0);
    EXPECT_TRUE(limit.allow(1, 10.0, leftOut));
    EXPECT_EQ(leftOut, 2);
    EXPECT_TRUE(limit.allow(1, 11.0, leftOut));
    EXPECT_EQ(leftOut, 0);
}

TEST(RemoteConsoleSetup, EmptyPasswordKeepsTheServerDown) {
    std::ostringstream log;
    setChannelStream(&log);
    {
        Server server(0, "admin", "");
        EXPECT_FALSE(server.run());
        EXPECT_FALSE(server.run());
        EXPECT_FALSE(server.isListening());
        EXPECT_EQ(server.getListeningPort(), -1);
    }
    setChannelStream(nullptr);
    std::string text = log.str();
    size_t first = text.find("Remote console not started: its password is empty");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("Remote console not started", first + 1), std::string::npos);  // said once
    EXPECT_NE(text.find("\nSTREAM_WARNING: endServer"), std::string::npos);
}

}  // namespace
