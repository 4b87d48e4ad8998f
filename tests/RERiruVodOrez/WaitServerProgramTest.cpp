// Waiting for the real program: the wait polls its game port on the loopback address until the
// server-info answer comes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Engine/Io/AssertCapture.h"
#include "Engine/IoNetwork/ISocket.h"
#include "REZudizUruruz/WaitServer.h"
#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::ServerProcess;
using vosk::qv::WaitServer;

// Driven in fixed steps: nothing for 16 seconds, then the request, and the program's answer ends
// the wait with 1, of the right size.
TEST(WaitServerProgram, TheServersAnswerEndsTheWait) {
    ServerProcess files;
    const int port = files.serveOnLoopback();
    ASSERT_GT(port, 0);
    BackgroundServer server(files.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();

    if (vosk::zarn::io::socketManager == nullptr) vosk::zarn::io::setSocketManager();
    korrin_test::AssertCapture capture;
    WaitServer wait;
    ASSERT_TRUE(wait.waitForServer("127.0.0.1:" + std::to_string(port), 60.0f));
    for (int second = 1; second < 16; ++second) ASSERT_EQ(wait.update(1.0f), WaitServer::Waiting) << second;
    EXPECT_EQ(capture.output(), "");
    ASSERT_EQ(wait.update(1.0f), WaitServer::Waiting);
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Sending serverinfo req 44");
    int result = WaitServer::Waiting;
    while (result == WaitServer::Waiting) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        result = wait.update(0.05f);
    }
    EXPECT_EQ(result, WaitServer::Answered) << capture.output();
    EXPECT_TRUE(capture.get().empty());
    EXPECT_EQ(wait.getState(), WaitServer::kStateIdle);
}
