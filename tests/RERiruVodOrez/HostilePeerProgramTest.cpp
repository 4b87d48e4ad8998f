// What one remote peer can do to the real program and to everyone else on it: the game clients of
// korrin_testclient (and raw datagrams in the transport's format) act as an attacker and as a
// careless player would, and the server keeps its output readable and its other clients served.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClientReport.h"
#include "ServerProcess.h"
#include "TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::occurrences;
using korrin_test::runClients;
using korrin_test::ServedGame;

namespace {

std::string joinOptions(const std::string& name) {
    return std::string("--levelcheck ") + kTinyLevelCheck + " --name " + name + " ";
}

// Every line of the output that starts with the text.
int linesStartingWith(const std::string& out, const std::string& start) {
    return occurrences("\n" + out, "\n" + start);
}

}  // namespace

// A peer's text reaches the output with its control characters escaped, so it cannot write lines
// that look like the server's; a remote command is one command line, and the password it sets is
// masked in every line.
TEST(HostilePeer, PeerTextIsEscapedAndRemoteCommandsRunOneMaskedLine) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("Server is up and running")) << server.out();
    server.send("admin.enableRemoteAdmin secret\n");

    const std::vector<ClientLine> c = runClients(
        game.port, joinOptions("Admin") +
                       "--clients 1 --seconds 2"
                       " --send '0:remote:secret:admin.nrOfTKToKick_4\\nadmin.enableRemoteAdmin_leaked'"
                       " --send '0:remote:nopass:x\\nFAKE REMOTE LINE'"
                       " --send '0:checksum:a\\rb\\nFAKE CHECKSUM LINE:name\\n\x1b[2J'"
                       " --send 0:remote:secret:admin.enableRemoteAdmin_n3wpass"
                       " --send 0:remote:n3wpass:admin.nrOfTKToKick_5");
    ASSERT_EQ(c.size(), 1u) << c[0].text;
    ASSERT_TRUE(server.waitForOutput("Executing remote command: admin.nrOfTKToKick 5")) << server.out();
    const std::string out = server.out() + server.err();

    // Made-up lines never start a line of their own; the escape byte never reaches the output.
    EXPECT_EQ(linesStartingWith(out, "FAKE"), 0) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_EQ(out.find('\r'), std::string::npos) << out;
    EXPECT_TRUE(korrin::test::contains(out, "filePath:a\\x0db\\x0aFAKE CHECKSUM LINE fileName:name\\x0a\\x1b[2J"))
        << out;
    // The command with a line feed runs nothing at all; the new password shows nowhere, not even
    // in the line of the received event.
    EXPECT_EQ(occurrences(out, "remote command refused: it holds a control character"), 1) << out;
    EXPECT_EQ(occurrences(out, "remote command refused: the password did not match"), 1) << out;
    EXPECT_EQ(occurrences(out, "Executing remote command: admin.nrOfTKToKick 4"), 0) << out;
    EXPECT_EQ(out.find("leaked"), std::string::npos) << out;
    EXPECT_EQ(out.find("n3wpass"), std::string::npos) << out;
    EXPECT_TRUE(korrin::test::contains(out, "Command:admin.enableRemoteAdmin ***")) << out;
    EXPECT_TRUE(korrin::test::contains(out, "Command:admin.nrOfTKToKick 4\\x0aadmin.enableRemoteAdmin ***")) << out;
    EXPECT_FALSE(server.exited());
}
