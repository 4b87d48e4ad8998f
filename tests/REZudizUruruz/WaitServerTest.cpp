// Waiting for a server over real sockets on the loopback address: a peer of the test plays the
// server, receiving the requests and answering with bytes of its choice. Time is driven in fixed
// steps; the wall clock only gives the datagrams time to arrive.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Io/AssertCapture.h"
#include "Engine/IoNetwork/ISocket.h"
#include "REZudizUruruz/WaitServer.h"
#include "support/TestPorts.h"

using vosk::qv::ServerAnswer;
using vosk::qv::WaitServer;
using Bytes = std::vector<unsigned char>;

namespace {

// A UDP socket of the test on 127.0.0.1: bound to a reserved port (the server's) or to any.
class LoopbackUdp {
public:
    explicit LoopbackUdp(bool reserved) : mFd(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (reserved) {
            mPort = korrin_test::reservedPort();
            at.sin_port = htons(static_cast<uint16_t>(mPort));
        }
        if (bind(mFd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) ADD_FAILURE() << "bind";
    }
    ~LoopbackUdp() { close(mFd); }
    LoopbackUdp(const LoopbackUdp&) = delete;
    LoopbackUdp& operator=(const LoopbackUdp&) = delete;
    std::string address() const { return "127.0.0.1:" + std::to_string(mPort); }

    // The next datagram within the time (its sender kept for answers), or empty.
    Bytes receive(int milliseconds) {
        pollfd p{mFd, POLLIN, 0};
        if (poll(&p, 1, milliseconds) != 1) return {};
        unsigned char buffer[2048];
        socklen_t length = sizeof mFrom;
        const ssize_t n = recvfrom(mFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&mFrom), &length);
        return n > 0 ? Bytes(buffer, buffer + n) : Bytes();
    }
    void answer(const Bytes& bytes) { sendTo(mFrom, bytes); }
    void sendTo(const sockaddr_in& to, const Bytes& bytes) {
        sendto(mFd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    const sockaddr_in& lastSender() const { return mFrom; }

private:
    int mFd;
    int mPort = 0;
    sockaddr_in mFrom{};
};

Bytes answerBytes(size_t size, unsigned char byte2) {
    Bytes b(size, 0x5A);
    if (size > 2) b[2] = byte2;
    return b;
}

class WaitServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (vosk::zarn::io::socketManager == nullptr) vosk::zarn::io::setSocketManager();
    }
    // Steps of `dt` until the first request reaches the server; the steps' results in order.
    std::vector<int> stepsToFirstRequest(WaitServer& wait, float dt, int steps) {
        std::vector<int> results;
        for (int i = 0; i < steps; ++i) results.push_back(wait.update(dt));
        return results;
    }
    // update(0) until the wait ends or the wall-clock time passes; the last result.
    static int updateUntilDone(WaitServer& wait, korrin_test::AssertCapture& capture,
                               const std::string& untilText = "") {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int result = WaitServer::Waiting;
        while (std::chrono::steady_clock::now() < end) {
            result = wait.update(0.0f);
            if (result != WaitServer::Waiting) return result;
            if (!untilText.empty() && capture.output().find(untilText) != std::string::npos) return result;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return result;
    }
    LoopbackUdp server{true};
};

}  // namespace

TEST(WaitServerAnswer, OnlyAServerInfoKindAfterSixBytesIsAnAnswer) {
    struct Case {
        size_t size;
        unsigned char byte2;
        ServerAnswer expected;
    };
    const Case cases[] = {
        {0, 0xA0, ServerAnswer::TooSmall},
        {6, 0xA0, ServerAnswer::TooSmall},
        {7, 0xA0, ServerAnswer::ServerInfoOddSize},
        {136, 0xA3, ServerAnswer::ServerInfo},
        {137, 0xAF, ServerAnswer::ServerInfoOddSize},
        {136, 0x9A, ServerAnswer::Other},
        {136, 0x0A, ServerAnswer::Other},
        {1472, 0xB0, ServerAnswer::Other},
    };
    for (const Case& c : cases) {
        const Bytes b = answerBytes(c.size, c.byte2);
        EXPECT_EQ(vosk::qv::classifyServerAnswer(b.data(), b.size()), c.expected) << c.size << " " << int(c.byte2);
    }
    EXPECT_EQ(vosk::qv::classifyServerAnswer(nullptr, 136), ServerAnswer::TooSmall);
}

// Nothing goes out for 16 seconds; then the 8-byte request, again every 3 seconds.
TEST_F(WaitServerTest, TheFirstRequestGoesAfterSixteenSecondsThenEveryThree) {
    korrin_test::AssertCapture capture;
    WaitServer wait;
    ASSERT_TRUE(wait.waitForServer(server.address(), 60.0f));
    EXPECT_EQ(wait.getState(), WaitServer::kStateWaiting);
    EXPECT_EQ(stepsToFirstRequest(wait, 1.0f, 15), std::vector<int>(15, WaitServer::Waiting));
    EXPECT_TRUE(server.receive(100).empty());
    EXPECT_EQ(wait.update(1.0f), WaitServer::Waiting);
    EXPECT_EQ(server.receive(1000), (Bytes{0, 0, 0x90, 0, 0, 0, 0, 0}));
    EXPECT_NE(capture.output().find("\nSTREAM_WARNING: Sending serverinfo req 44"), std::string::npos)
        << capture.output();
    EXPECT_EQ(wait.update(1.0f), WaitServer::Waiting);
    EXPECT_EQ(wait.update(1.0f), WaitServer::Waiting);
    EXPECT_TRUE(server.receive(100).empty());
    EXPECT_EQ(wait.update(1.0f), WaitServer::Waiting);
    EXPECT_EQ(server.receive(1000).size(), WaitServer::kRequestSize);
}

// A wait shorter than the first request's delay ends without a request.
TEST_F(WaitServerTest, ATimeOutBeforeTheFirstRequestSendsNothing) {
    korrin_test::AssertCapture capture;
    WaitServer wait;
    ASSERT_TRUE(wait.waitForServer(server.address(), 10.0f));
    EXPECT_EQ(stepsToFirstRequest(wait, 1.0f, 9), std::vector<int>(9, WaitServer::Waiting));
    EXPECT_EQ(wait.update(1.0f), WaitServer::TimedOut);
    EXPECT_EQ(wait.getState(), WaitServer::kStateIdle);
    EXPECT_TRUE(server.receive(200).empty());
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: WaitServer timeout");
    EXPECT_EQ(wait.update(1.0f), WaitServer::Idle);
}

// The server's answers: a server-info answer of any size ends the wait, one of the wrong size
// after the size report; a short or foreign datagram is reported and the wait goes on.
TEST_F(WaitServerTest, AnswersOfTheServer) {
    struct Case {
        const char* name;
        Bytes answer;
        int result;
        const char* output;
        bool sizeReport;
    };
    const Case cases[] = {
        {"server info", answerBytes(136, 0xA3), WaitServer::Answered, "", false},
        {"100 bytes of server info", answerBytes(100, 0xA3), WaitServer::Answered, "", true},
        {"5 bytes", answerBytes(5, 0xA3), WaitServer::Waiting,
         "\nSTREAM_WARNING: received invalid small server response", false},
        {"a ping answer", answerBytes(17, 0x80), WaitServer::Waiting,
         "\nSTREAM_WARNING: received invalid server response", false},
    };
    for (const Case& c : cases) {
        korrin_test::AssertCapture capture;
        WaitServer wait;
        ASSERT_TRUE(wait.waitForServer(server.address(), 60.0f)) << c.name;
        stepsToFirstRequest(wait, 1.0f, 16);
        ASSERT_FALSE(server.receive(1000).empty()) << c.name;
        const std::string before = capture.output();
        server.answer(c.answer);
        EXPECT_EQ(updateUntilDone(wait, capture, c.output), c.result) << c.name;
        EXPECT_EQ(capture.output().substr(before.size()), c.output) << c.name;
        const auto& reports = capture.get();
        ASSERT_EQ(reports.size(), c.sizeReport ? 1u : 0u) << c.name;
        if (c.sizeReport) {
            EXPECT_EQ(reports[0].expression, "size == sizeof(io::ServerInfoPacket)");
            EXPECT_EQ(reports[0].path, "REZudizUruruz/WaitServer");
            EXPECT_EQ(reports[0].line, 82);
        }
        EXPECT_EQ(wait.getState(),
                  c.result == WaitServer::Answered ? WaitServer::kStateIdle : WaitServer::kStateWaiting)
            << c.name;
        if (c.result == WaitServer::Waiting) {  // still asking
            stepsToFirstRequest(wait, 1.0f, 3);
            EXPECT_EQ(server.receive(1000).size(), WaitServer::kRequestSize) << c.name;
        }
    }
}

// A server-info answer from another address than the server's ends nothing, and the next request
// still goes to the server.
TEST_F(WaitServerTest, AnAnswerFromAnotherAddressIsNoAnswer) {
    korrin_test::AssertCapture capture;
    WaitServer wait;
    ASSERT_TRUE(wait.waitForServer(server.address(), 60.0f));
    stepsToFirstRequest(wait, 1.0f, 16);
    ASSERT_FALSE(server.receive(1000).empty());
    LoopbackUdp stranger(false);
    stranger.sendTo(server.lastSender(), answerBytes(136, 0xA0));
    EXPECT_EQ(updateUntilDone(wait, capture, "another address"), WaitServer::Waiting);
    EXPECT_NE(capture.output().find("\nSTREAM_WARNING: ignored a datagram from another address"), std::string::npos);
    stepsToFirstRequest(wait, 1.0f, 3);
    EXPECT_EQ(server.receive(1000).size(), WaitServer::kRequestSize);
    EXPECT_TRUE(stranger.receive(100).empty());
}

TEST_F(WaitServerTest, IdleAndRefusedWaits) {
    korrin_test::AssertCapture capture;
    WaitServer idle;
    EXPECT_EQ(idle.update(1.0f), WaitServer::Idle);
    EXPECT_TRUE(server.receive(100).empty());

    WaitServer unnamed;
    EXPECT_FALSE(unnamed.waitForServer("", 10.0f));
    EXPECT_EQ(capture.output(), "\nFORMAT_WARNING: Failed to create socket");
    EXPECT_EQ(unnamed.getState(), WaitServer::kStateIdle);

    WaitServer answered;  // a wait that ended can begin again
    ASSERT_TRUE(answered.waitForServer(server.address(), 60.0f));
    answered.close();
    EXPECT_EQ(answered.update(1.0f), WaitServer::Idle);
    ASSERT_TRUE(answered.waitForServer(server.address(), 60.0f));
    stepsToFirstRequest(answered, 1.0f, 16);
    EXPECT_EQ(server.receive(1000).size(), WaitServer::kRequestSize);

    auto* sockets = vosk::zarn::io::socketManager;
    vosk::zarn::io::socketManager = nullptr;
    WaitServer without;
    EXPECT_FALSE(without.waitForServer(server.address(), 10.0f));
    vosk::zarn::io::socketManager = sockets;
}
