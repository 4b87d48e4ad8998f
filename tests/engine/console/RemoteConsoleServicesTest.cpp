// The remote console's console services, on their own and end to end with the wire-format client
// of the test tools.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "engine/console/OldConsole.h"
#include "engine/console/RemoteConsole.h"
#include "engine/console/RemoteConsoleServices.h"
#include "support/TestPaths.h"

// Feeds the console services lists of strings directly, then puts all three behind one listening
// server and talks to it through a Python client run as a child process. In the direct tests the
// reply is what the service appends to the output list, while variables and the typed line live in
// the console behind it. The end-to-end test polls the server on its own thread while the child
// runs, then looks for fragments of the JSON the child printed.
extern char** environ;

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

using Strings = std::list<std::string>;

TEST(ConsoleServices, MessageServiceAnswersOneStringPerLine) {
    OldConsole console;
    ConsoleMessageServer service(&console, "ConsoleMessage");
    // The output list starts non-empty to show that replies are appended: one kept string plus
    // three answers gives the size of 4.
    Strings in{"var v_a = 3", "v_a", "v_nope"}, out{"kept"};
    EXPECT_TRUE(service.handleMessage(in, out));
    ASSERT_EQ(out.size(), 4u);
    auto it = std::next(out.begin());
    EXPECT_EQ(*it++, "");  // a line without a result still has its string
    EXPECT_EQ(*it++, "3");
    EXPECT_EQ(*it, "Unknown variable v_nope!");

    // The one-way form still executes its lines, so the effect is read back from the console
    // itself.
    Strings oneWay{"var v_b = 4"};
    EXPECT_TRUE(service.handleMessage(oneWay));
    std::string v;
    EXPECT_TRUE(console.exchangeVariable("v_b", v));
    EXPECT_EQ(v, "4");
    Strings none;
    EXPECT_TRUE(service.getMessageToSend(none));
    EXPECT_TRUE(none.empty());
}

TEST(ConsoleServices, RunServiceFeedsOneKeyAndAnswersLineAndOutput) {
    OldConsole console;
    ConsoleRunServer service(&console, "ConsoleRun");
    // Sends one request and returns the reply: the input line after the key comes first, then any
    // output lines.
    auto key = [&](Strings in) {
        Strings out;
        EXPECT_TRUE(service.handleMessage(in, out));
        return std::vector<std::string>(out.begin(), out.end());
    };
    EXPECT_EQ(key({"var v_k = 5"}), std::vector<std::string>{"v"});  // only the first byte counts
    // The "v" is already in the input line, so typing continues from the second letter.
    for (char c : std::string("ar v_k = 5")) key({std::string(1, c)});
    // Enter empties the input line, hence the leading empty string, and the entered line is echoed
    // after "> ". An assignment adds no result line, unlike the query below.
    EXPECT_EQ(key({"\r"}), (std::vector<std::string>{"", "> var v_k = 5"}));
    for (char c : std::string("v_k")) key({std::string(1, c)});
    EXPECT_EQ(key({"\r"}), (std::vector<std::string>{"", "> v_k", "5"}));
    EXPECT_EQ(key({std::string(1, char(16))}), std::vector<std::string>{"v_k"});  // recall
    // No key or an empty string: the key 0, which only reports.
    console.output("news");
    // The recalled line is still being edited, so it leads both replies; "news" is handed out once
    // and is gone from the next one.
    EXPECT_EQ(key({""}), (std::vector<std::string>{"v_k", "news"}));
    EXPECT_EQ(key({}), std::vector<std::string>{"v_k"});
    // The one-way form does nothing.
    Strings in{"x"};
    EXPECT_FALSE(service.handleMessage(in));
    EXPECT_EQ(console.getInputLine(), "v_k");
}

TEST(ConsoleServices, InfoServicePushesPendingLinesForOnePoll) {
    ConsoleInfoServer info(nullptr, "ConsoleInfo");
    // The request to be active is remembered without a client: once the count becomes 1, the
    // service is active with no second call.
    info.setActive(true);
    EXPECT_FALSE(info.isActive());  // no client connected
    info.setConnectionCount(1);
    EXPECT_TRUE(info.isActive());
    info.setActive(false);
    EXPECT_FALSE(info.isActive());

    info.addMessageToSend("a");
    info.addMessageToSend("b");
    Strings first, second;
    info.getMessageToSend(first);
    info.getMessageToSend(second);
    EXPECT_EQ(first, (Strings{"a", "b"}));
    EXPECT_EQ(second, first);  // every connection of the poll gets them
    // Reading leaves the queue intact; this call ends the poll and empties it, so a later poll
    // does not repeat the lines.
    info.handleUpdate();
    Strings after;
    info.getMessageToSend(after);
    EXPECT_TRUE(after.empty());
}

// Runs the wire-format client of the test tools against a server polled here; returns its
// JSON output.
std::string runClient(Server& server, int port, const std::vector<std::string>& args) {
    // The process id keeps test processes running side by side from sharing an output file.
    std::string outPath = korrin_test::binaryDir() + "/rcon_client_" + std::to_string(getpid()) + ".json";
    std::vector<std::string> argv{"/usr/bin/python3", korrin_test::sourceDir() + "/tools/testtools/rcon_client.py",
                                  std::to_string(port)};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers refer into the strings of argv, which must stay unchanged until the spawn.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return "spawn failed";

    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    // The server only makes progress inside run(), so a blocking wait here would leave the client
    // without answers.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        server.run();
        usleep(500);
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // Collects the killed child so that it does not remain as a zombie.
            waitpid(pid, &status, 0);
            return "timed out";
        }
    }
    std::ifstream f(outPath);
    std::stringstream text;
    text << f.rdbuf();
    std::remove(outPath.c_str());
    return text.str();
}

TEST(ConsoleServices, WireFormatClientEndToEnd) {
    std::ostringstream log;
    setChannelStream(&log);
    OldConsole console;
    ConsoleMessageServer message(&console, "ConsoleMessage");
    ConsoleRunServer run(&console, "ConsoleRun");
    ConsoleInfoServer info(&console, "ConsoleInfo");
    {
        // Port 0 lets the system pick a free port, which can be read only once run() has opened
        // the listener. The inner scope destroys the server while its services and the log stream
        // still exist.
        Server server(0, "op", "pa ss");
        server.setListenAddress("127.0.0.1");
        server.addService(&message);
        server.addService(&run);
        server.addService(&info);
        ASSERT_TRUE(server.run());
        int port = server.getListeningPort();

        const std::string lines = R"(["ConsoleMessage 0", "var v_a = 3", "v_a"])";
        // Each expectation is a fragment of the client's output. In the second case the one-way
        // request yields no batch, and the "9" answered to the next request proves that it ran.
        struct Case {
            std::vector<std::string> args;
            std::string expected;
        } cases[] = {
            {{"op", "pa ss", "--request", lines}, R"("login": 1, "batches": [["", "3"]], "closed": false})"},
            {{"op", "pa ss", "--split", "--request", R"(["ConsoleMessage 1", "var v_c = 9"])", "--request",
              R"(["ConsoleMessage", "v_c"])"},
             R"("login": 1, "batches": [["9"]], "closed": false})"},
            {{"op", "pa ss", "--request", R"(["ConsoleRun", "x"])"}, R"("login": 1, "batches": [["x"]])"},
            {{"op", "wrong", "--request", lines}, R"("login": 0, "batches": [], "closed": true})"},
        };
        for (const auto& k : cases) {
            std::string out = runClient(server, port, k.args);
            EXPECT_NE(out.find(k.expected), std::string::npos) << out;
        }
    }
    setChannelStream(nullptr);
    EXPECT_NE(log.str().find("Remoteconn auth failed"), std::string::npos);
    // The rejected password must not appear in the log.
    EXPECT_EQ(log.str().find("wrong"), std::string::npos);
}

}  // namespace
