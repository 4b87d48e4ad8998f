// What an admin mistypes on a server with a client in it acts only on what was meant: a port that
// is no port, a player id that is no whole number or names no connection, a limit that is not a
// whole number from 0 to 4294967295, a player limit or minimum the game cannot use as typed, a welcome line out of order, a remote-console password no login carries and a connection type that
// names none each warn once, naming the command and the text, and the server keeps what it had;
// the client with id 0 stays in, and after a map change the saved settings still name the game's
// own port. A play mode typed during a game is refused, so its answer is what is played.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "support/TextPattern.h"
#include "tools/playharness/PlayServer.h"

namespace admin_typos_program {

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::Typist;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::PlayServer;

TEST(AdminTyposProgram, MistypedValuesWarnAndKeepWhatTheServerHad) {
    PlayServer server;
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const std::string port = std::to_string(server.port());
    korrin_test::PlayClients& clients =
        server.join(std::string("--clients 1 --seconds 20 --levelcheck ") + kTinyLevelCheck + " --name Client");
    ASSERT_GE(korrin::test::waitForConnection(server, " connection ready"), 0) << server.out();
    Typist typed(server);
    const std::string password42(42, 'p');

    struct Case {
        std::string line;     // what the admin types
        std::string warning;  // the one warning it gives
        std::string query;    // a line that reads back what was kept, and its answer (empty: as before)
        std::string kept;
    } cases[] = {
        {"game.setServerPort 99999", "game.serverPort: \"99999\" refused: not a port number (0 to 65535)",
         "game.serverPort", port},
        {"game.setServerPort abc", "game.serverPort: \"abc\" refused: not a port number (0 to 65535)",
         "game.serverPort", port},
        {"game.setGamespyPort -1", "game.gamespyPort: \"-1\" refused: not a port number", "game.gamespyPort", ""},
        {"game.gamespyLanPort 1e3", "game.gamespyLanPort: \"1e3\" refused: not a port number", "game.gamespyLanPort",
         ""},
        {"game.setASEPort 70000", "game.asePort: \"70000\" refused: not a port number", "game.asePort", ""},
        {"admin.enableRemoteConsole boss pw 65536", "admin.enableRemoteConsole: \"65536\" refused: not a port number",
         "admin.getRemoteConsoleEnabled", "0"},
        {"admin.kickPlayer abc", "admin.kickPlayer: \"abc\" refused: not a whole number", "", ""},
        {"admin.banPlayer 0x1", "admin.banPlayer: \"0x1\" refused: not a whole number", "admin.listBannedAddresses",
         ""},
        {"game.killPlayer 0.5", "game.killPlayer: \"0.5\" refused: not a whole number", "", ""},
        // Limits take the whole part of a number from 0 to 4294967295, read to its last digit; one
        // outside the range is refused (before, the low 32 bits were kept: 4294967297 was 1, and
        // 4294967296, as 1e40, no limit at all).
        {"admin.timeLimit 90.9", "admin.timeLimit: \"90.9\" is taken as 90", "admin.timeLimit", "90"},
        {"game.timeLimit 4294967294.5", "game.timeLimit: \"4294967294.5\" is taken as 4294967294", "game.timeLimit",
         "4294967294"},
        {"game.timeLimit 4294967297",
         "game.timeLimit: \"4294967297\" refused: not a limit from 0 to 4294967295; nothing is done", "game.timeLimit",
         ""},
        {"game.timeLimit -1", "game.timeLimit: \"-1\" refused: not a limit from 0 to 4294967295", "game.timeLimit", ""},
        {"game.scoreLimit 5.5", "game.scoreLimit: \"5.5\" is taken as 5", "game.scoreLimit", "5"},
        {"admin.scoreLimit 4294967296", "admin.scoreLimit: \"4294967296\" refused: not a limit from 0 to 4294967295",
         "admin.scoreLimit", ""},
        {"game.scoreLimit 1e40", "game.scoreLimit: \"1e40\" refused: not a limit", "game.scoreLimit", ""},
        // Every 32-bit unsigned value refuses a number beyond its range (before, it took 4294967295).
        {"game.levelCheck 4294967296",
         "game.levelCheck: \"4294967296\" refused: not a whole number from 0 to 4294967295; nothing is done",
         "game.levelCheck", ""},
        // A kick or a ban of an id no connection has is answered.
        {"admin.kickPlayer 99",
         "admin.kickPlayer: \"99\" refused: no player or connection has that id; nothing is done", "", ""},
        {"admin.banPlayer 99", "admin.banPlayer: \"99\" refused: no player or connection has that id",
         "admin.listBannedAddresses", ""},
        {"game.setServerWelcomeMessage 9 x",
         "game.setServerWelcomeMessage: line 9 is dropped: the next line to set is 2", "", ""},
        {"admin.enableRemoteConsole boss " + password42 + " 0",
         "admin.enableRemoteConsole: refused: the password has 42 bytes, and a login carries at most 32",
         "admin.getRemoteConsoleEnabled", "0"},
        {"game.serverMaxAllowedConnectionType CTLanT9",
         "game.serverMaxAllowedConnectionType: \"CTLanT9\" is taken as CTLanT1", "game.serverMaxAllowedConnectionType",
         "CTLanT1"},
        {"admin.maxAllowedConnectionType CTLanT9", "admin.maxAllowedConnectionType: \"CTLanT9\" is taken as CTLanT1",
         "admin.maxAllowedConnectionType", "CTLanT1"},
        // Player limits: a text that is no number is refused, a count the game cannot use is said
        // once with what it took.
        {"game.maxNrOfPlayers abc", "game.maxNrOfPlayers: \"abc\" refused: not a whole number", "game.maxNrOfPlayers",
         ""},
        {"game.maxNrOfPlayers -1",
         "game.maxNrOfPlayers: \"-1\" is taken as 0, a player limit below 1: no player can join", "game.maxNrOfPlayers",
         "0"},
        {"game.maxNrOfPlayers 100", "game.maxNrOfPlayers: \"100\" is taken as 64: the game serves at most 64 players",
         "game.maxNrOfPlayers", "64"},
        {"game.serverMaxPlayers abc", "game.serverMaxPlayers: \"abc\" refused: not a whole number",
         "game.serverMaxPlayers", ""},
        {"game.serverMaxPlayers 0",
         "game.serverMaxPlayers: \"0\" is taken as 0, a player limit below 1: the game keeps its own limit of 16 "
         "players, and the browsers show 0",
         "game.serverMaxPlayers", "0"},
        {"game.serverMaxPlayers 65", "game.serverMaxPlayers: \"65\" is taken as 64", "game.serverMaxPlayers", "64"},
        {"game.setMinNrOfPlayers abc", "game.setMinNrOfPlayers: \"abc\" refused: not a whole number", "", ""},
        {"game.setMinNrOfPlayers -1", "game.setMinNrOfPlayers: \"-1\" is taken as 0", "", ""},
        // A minimum above the player limit (64, typed above) is held to it.
        {"game.setMinNrOfPlayers 99", "game.setMinNrOfPlayers: \"99\" is taken as 64, the player limit", "", ""},
        {"game.setMinNrOfPlayers 4294967296",
         "game.setMinNrOfPlayers: \"4294967296\" refused: not a whole number from 0 to 4294967295", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string was = c.query.empty() ? std::string() : typed(c.query);
        const size_t before = server.out().size();
        typed(c.line);
        const std::string said = server.out().substr(before);
        EXPECT_EQ(korrin_test::occurrences(said, "STREAM_WARNING: " + c.warning), 1) << said;
        EXPECT_EQ(korrin_test::occurrences(said, "STREAM_WARNING: "), 1) << said;
        if (!c.query.empty()) {
            EXPECT_EQ(typed(c.query), c.kept.empty() ? was : c.kept);
        }
    }
    // The password is never written to the log.
    EXPECT_FALSE(contains(server.out(), password42));
    // Nobody was kicked or banned: the client with id 0 is still in.
    EXPECT_TRUE(contains(typed("game.listPlayers"), "Id:0 - Client0 is remote ip: 127.0.0.1")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Erasing connection 0")) << server.out();
    EXPECT_FALSE(fs::exists(server.dir() / "mods/KORRIN/Settings/banlist.con") &&
                 contains(readFile(server.dir() / "mods/KORRIN/Settings/banlist.con"), "127.0.0.1"));

    // The map change saves the settings the next start serves on: the game's own port.
    EXPECT_EQ(typed("admin.changeMap Outpost"), "");
    EXPECT_EQ(server.waitForExit(), 0) << server.out();
    EXPECT_TRUE(server.restarted()) << server.out();
    EXPECT_EQ(server.restartLevel(), "Outpost") << server.out();
    EXPECT_TRUE(contains(readFile(server.dir() / "mods/KORRIN/Settings/ServerSettings.con"),
                         "\ngame.setServerPort " + port + "\n"));
    const std::vector<ClientLine> lines = korrin_test::clientLines(clients.stop());
    ASSERT_EQ(lines.size(), 1u);
    // The client left with the server's restart, not with a kick (21).
    EXPECT_NE(lines[0].field("disconnect"), "21") << lines[0].text;
}

// game.gamePlayMode typed while a co-operative game runs is refused with one warning naming the
// mode played and the setting of the restarts' mode, and after game.restartMap it still answers
// what is played. Before, it answered GPM_CQ while the restarted round went on co-operatively.
TEST(AdminTyposProgram, APlayModeTypedDuringAGameIsRefusedSoTheAnswerIsWhatIsPlayed) {
    korrin_test::PlayOptions options;
    options.prepare = [](const fs::path& dir) {
        korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                                   "game.serverGamePlayMode GPM_COOP");
    };
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    Typist typed(server);
    EXPECT_EQ(typed("game.gamePlayMode"), "GPM_COOP");
    typed("game.gamePlayMode GPM_CQ");
    EXPECT_EQ(korrin_test::occurrences(server.out(),
                                       "STREAM_WARNING: game.gamePlayMode: GPM_CQ refused: the game "
                                       "plays GPM_COOP until the server restarts; "
                                       "game.serverGamePlayMode sets the mode of the restarts"),
              1)
        << server.out();
    typed("game.restartMap");
    server.run(3.0);
    EXPECT_EQ(server.gameServer()->getGamePlayMode(), vosk::qv::GPM_COOP);
    EXPECT_EQ(typed("game.gamePlayMode"), "GPM_COOP");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

}  // namespace admin_typos_program
