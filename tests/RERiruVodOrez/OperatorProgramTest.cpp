// The real program seen from the operator's side and an attacker's: a remote admin stays inside
// the game folder, clients that never log in cannot lock the admin out, settings files survive a
// full disk, signals end the run as quit does, and the output reaches files and pipes line by line.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/CommandOutput.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/Io/SmallDisk.h"
#include "ServerProcess.h"
#include "support/TextCount.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::freeTcpPort;
using korrin::test::rconClient;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

const char* const kUser = "boss";
const char* const kPassword = "Pw7xQz";

// The program with its remote console switched on from standard input.
struct RemoteConsoleServer {
    ServerProcess game;
    int port = freeTcpPort();
    std::unique_ptr<BackgroundServer> server;

    bool start() {
        server = std::make_unique<BackgroundServer>(game.dir());
        if (!server->waitForOutput("\nSTREAM_LOG: Level:")) return false;
        server->send("admin.enableRemoteConsole " + std::string(kUser) + " " + kPassword + " " + std::to_string(port) +
                     "\n");
        return server->waitForOutput("\nSTREAM_WARNING: initServices");
    }
    // The reply to one ConsoleMessage request of one line.
    std::string remote(const std::string& line, const std::string& options = "") const {
        return rconClient(port, kUser, kPassword, "[\"ConsoleMessage\", \"" + line + "\"]", options);
    }
};

TEST(OperatorProgram, RemoteCommandsStayInsideTheGameFolderStandardInputDoesNot) {
    RemoteConsoleServer s;
    ASSERT_TRUE(s.start()) << s.server->out() << s.server->err();
    const fs::path outside = s.game.dir().parent_path() / (s.game.dir().filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "keep me";
    const std::string out = outside.string();
    const std::string up = "../" + outside.filename().string();

    struct Case {
        std::string line;
        std::string reply;
    } cases[] = {
        {"FileManager.copyFile /etc/hostname " + out + "/copied", "0"},
        {"FileManager.copyFile /etc/hostname copied", "0"},
        {"FileManager.fileExists /etc/shadow", "0"},
        {"FileManager.deleteFile ../../x", "0"},
        {"FileManager.deleteFile " + up + "/victim", "0"},
        {"FileManager.moveFile " + up + "/victim mods/stolen", "0"},
        {"FileManager.addPathOverload mods/ /etc/", "0"},
        {"profiler.reportFile " + out + "/report", "0"},
        {"run " + out + "/victim", "Could not open file: " + out + "/victim.con! The path leaves the game folder."},
        {"game.settingsPath " + out + "/", ""},
        {"game.settingsPath", "mods/KORRIN/"},
        {"FileManager.fileExists mods/KORRIN/Settings/ServerSettings.con", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string reply = s.remote(c.line);
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"" + c.reply + "\"]]")) << reply;
    }
    EXPECT_EQ(readFile(outside / "victim"), "keep me");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(s.game.dir() / "copied"));
    EXPECT_FALSE(fs::exists(s.game.dir() / "Profile01.txt"));

    // Standard input behaves as before.
    s.server->send("FileManager.copyFile /etc/hostname " + out + "/copied\n");
    s.server->send("quit\n");
    EXPECT_NE(s.server->waitForExit(), -1);
    const std::string stdOut = s.server->out();
    EXPECT_TRUE(contains(stdOut, "STREAM_WARNING: FileManager.copyFile: path \"/etc/hostname\" refused")) << stdOut;
    EXPECT_TRUE(contains(stdOut, "STREAM_WARNING: game.settingsPath: path \"" + out + "/\" refused"));
    EXPECT_TRUE(fs::exists(outside / "copied"));
    // The saves at shutdown went to the game folder.
    EXPECT_TRUE(fs::exists(s.game.dir() / "mods/KORRIN/Settings/AdminSettings.con"));
    EXPECT_FALSE(fs::exists(outside / "Settings"));
    fs::remove_all(outside);
}

// A TCP connection from the loopback address 127.0.0.<from> that never logs in.
int idleConnection(int port, int from = 1) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + uint32_t(from));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(OperatorProgram, IdleClientsDoNotLockTheAdminOutAndLoginsAtOnceAllSucceed) {
    RemoteConsoleServer s;
    ASSERT_TRUE(s.start()) << s.server->out() << s.server->err();
    // Idle clients of ten addresses take every place; 52 of one crowded address follow, of which
    // it keeps a few.
    std::vector<int> idle;
    idle.reserve(32 + 52);
    for (int i = 0; i < 32; ++i) idle.push_back(idleConnection(s.port, 10 + i % 10));
    for (int i = 0; i < 52; ++i) idle.push_back(idleConnection(s.port));
    usleep(1500000);  // every place is taken by now

    std::string reply = s.remote("admin.getRemoteConsoleEnabled", "--source 127.0.0.2");
    EXPECT_TRUE(contains(reply, "\"login\": 1")) << reply;
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"1\"]]")) << reply;

    // Twenty clients at once, four of each of five addresses, while the idle ones are still open.
    std::string clients = "for i in $(seq 20); do /usr/bin/python3 '" + korrin_test::sourceDir() +
                          "/tools/testtools/rcon_client.py' " + std::to_string(s.port) + " " + kUser + " " + kPassword +
                          " --source 127.0.0.$((20 + i % 5)) & done; wait";
    std::string all = korrin_test::commandOutput(clients);
    int accepted = 0;
    for (size_t at = all.find("\"login\": 1"); at != std::string::npos; at = all.find("\"login\": 1", at + 1))
        ++accepted;
    EXPECT_EQ(accepted, 20) << all;
    for (int fd : idle)
        if (fd >= 0) ::close(fd);

    // Each connection of the crowded address is not a log line of its own.
    std::string out = s.server->out();
    int lines = 0;
    for (size_t at = out.find("connected from 127.0.0.1:"); at != std::string::npos;
         at = out.find("connected from 127.0.0.1:", at + 1))
        ++lines;
    EXPECT_LT(lines, 52);
    s.server->send("quit\n");
    EXPECT_NE(s.server->waitForExit(), -1);
}

}  // namespace

namespace {

std::string banLines(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += "admin.addAddressToBanList 10.0." + std::to_string(i) + ".1\n";
    return text;
}

TEST(OperatorProgram, ABanListSavedOnAFullDiskKeepsThePreviousFileWhole) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    korrin_test::SmallDisk disk(settings, "size=256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // Standard input takes 511 bytes at a time: the bans come from scripts.
    std::ofstream(game.dir() / "bans1.con") << banLines(0, 114);
    std::ofstream(game.dir() / "bans2.con") << banLines(114, 3);
    server.send("run /bans1.con\n");
    ASSERT_TRUE(server.waitForOutput("Address 10.0.113.1 added to banList")) << server.out();
    // Each ban rewrites the file; written back, the lines stay as they were typed.
    const std::string whole = banLines(0, 114);
    ASSERT_EQ(readFile(settings / "banlist.con"), whole);

    disk.fill();
    server.send("run /bans2.con\n");
    EXPECT_TRUE(
        server.waitForOutput("banlist.con\": cannot write the text (No space left on device); the previous "
                             "file is kept"))
        << server.out();
    EXPECT_EQ(readFile(settings / "banlist.con"), whole);
    // The stop says that the last bans were not saved.
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 3);
    fs::remove(settings / ".filler");
}

// A ban typed while its save fails (a full disk) outlives the map changes: the restart writes it
// again, and where the disk is still full it hands the ban on to the new run, which keeps it in force
// and writes it once there is room (at its next restart, as here, or at its stop). A stop with the disk
// still full ends with status 3. Before, the map change lost the ban and the stop after it ended 0.
TEST(OperatorProgram, ABanWhoseSaveFailedOutlivesTheMapChanges) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    korrin_test::SmallDisk disk(settings, "size=256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    // The end of each round, and so a map change, lasts a second.
    for (const char* level : {"Tiny", "Outpost"})
        std::ofstream(game.dir() / "korrin/levels" / level / "conquest.con", std::ios::app)
            << "Game.timeBeforeRestartMap 1\n";
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/")) << server.out() << server.err();
    const std::string list = readFile(settings / "banlist.con");
    korrin::test::Typist typed(server);
    disk.fill();
    typed("admin.addAddressToBanList 11.11.11.11");
    ASSERT_TRUE(
        server.waitForOutput("banlist.con: the ban list's change is not saved: it holds in this run and is "
                             "written again at the next change, at a restart and at the stop; a restart that "
                             "cannot write it hands it on to the new run, a stop that cannot ends with status 3"))
        << server.out();

    // The disk still full: the new run takes the ban over.
    server.send("admin.changeMap Outpost\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/")) << server.out();
    EXPECT_TRUE(contains(server.out(),
                         "Settings/banlist.con: the ban list's change is still not saved: the new run "
                         "takes it over and writes it"))
        << server.out();
    EXPECT_TRUE(contains(server.out(),
                         "Settings/banlist.con: 1 change of the ban list that the last run could not "
                         "save is taken over"))
        << server.out();
    EXPECT_EQ(typed("admin.listBannedAddresses"), "11.11.11.11:0");
    EXPECT_EQ(readFile(settings / "banlist.con"), list);

    // The disk freed: the next restart writes it, and the run after reads it from the file.
    fs::remove(settings / ".filler");
    server.send("admin.changeMap Tiny\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/", 2)) << server.out();
    EXPECT_EQ(readFile(settings / "banlist.con"), list + "admin.addAddressToBanList 11.11.11.11\n");
    EXPECT_EQ(typed("admin.listBannedAddresses"), "11.11.11.11:0");

    // Full again: a second ban, a map change, and the stop cannot save it.
    disk.fill();
    typed("admin.addAddressToBanList 12.12.12.12");
    server.send("admin.changeMap Outpost\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/", 2)) << server.out();
    EXPECT_EQ(typed("admin.listBannedAddresses"), "11.11.11.11:0\n12.12.12.12:0");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 3);
    EXPECT_TRUE(contains(server.out(), "The ban list's last change was not saved")) << server.out();
    EXPECT_EQ(readFile(settings / "banlist.con"), list + "admin.addAddressToBanList 11.11.11.11\n");
    fs::remove(settings / ".filler");
}

// Level and campaign profile names from a remote user become folders and archives: they stay inside
// the game folder, are refused before any file is looked at, and change no file. Typed on standard
// input they are taken as before.
TEST(OperatorProgram, RemoteLevelNamesStayInsideTheGameFolder) {
    RemoteConsoleServer s;
    ASSERT_TRUE(s.start()) << s.server->out() << s.server->err();
    const fs::path maplist = s.game.dir() / "mods/KORRIN/Settings/maplist.con";
    const std::string maplistBefore = readFile(maplist);
    ASSERT_FALSE(maplistBefore.empty());
    struct Case {
        std::string line;
        std::string reply;
        std::string refusal;  // the start of the warning on the server's output; empty: none
    } cases[] = {
        {"game.addLevel ../../outside", "", "game.addLevel: path \"korrin/levels/../../outside/\" refused"},
        {"game.setCurrentLevel ../x", "", "game.setCurrentLevel: path \"korrin/levels/../x/\" refused"},
        {"game.gameLevelPath /etc/", "", "game.gameLevelPath: path \"/etc/\" refused"},
        {"game.gameLevelPath", "korrin/levels/Tiny/", ""},
        {"admin.setNextLevel ../../../etc/x", "", "admin.setNextLevel: path \"korrin/levels/../../../etc/x/\""},
        {"game.setNextLevel ../x", "", "game.setNextLevel: path"},
        {"game.runLevel ../x", "", "game.runLevel: path"},
        {"admin.changeMap ../x", "", "admin.changeMap: path"},
        {"game.continueCampaign 1 ../x 3 0", "", "game.continueCampaign: the profile \"../x\" is not one plain name"},
        // A name that names no level changes nothing either.
        {"admin.setNextLevel Nowhere", "", "Invalid Mapname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string reply = s.remote(c.line);
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"" + c.reply + "\"]]")) << reply;
        if (!c.refusal.empty()) {
            EXPECT_TRUE(s.server->waitForOutput(c.refusal, 1, 10)) << s.server->out();
        }
    }
    const std::string maps = s.remote("game.listMaps");
    EXPECT_TRUE(contains(maps, "Map:0 Tiny")) << maps;
    EXPECT_TRUE(contains(maps, "Map:1 Outpost")) << maps;
    EXPECT_FALSE(contains(maps, "outside")) << maps;
    EXPECT_EQ(readFile(maplist), maplistBefore);

    s.server->send("game.addLevel ../../outside\n");
    s.server->send("game.listMaps\n");
    EXPECT_TRUE(s.server->waitForOutput("Map:2 ../../outside")) << s.server->out();
    s.server->send("quit\n");
    EXPECT_NE(s.server->waitForExit(), -1);
    EXPECT_EQ(korrin_test::occurrences(s.server->out(), "game.addLevel: path"), 1) << s.server->out();
}

// A content tool's skeleton file from standard input; the same command from the remote console
// may not write outside the game folder.
TEST(OperatorProgram, ABundleWritesItsSkeletonFileFromStandardInputNotOutsideFromRemote) {
    RemoteConsoleServer s;
    ASSERT_TRUE(s.start()) << s.server->out() << s.server->err();
    s.server->send(
        "ObjectTemplate.create SimpleObject bonePart\n"
        "ObjectTemplate.create AnimatedBundle rig\n"
        "ObjectTemplate.addTemplate bonePart\n"
        "ObjectTemplate.setPosition 1/2/3\n"
        "ObjectTemplate.useAsBone 0/0/0\n"
        "ObjectTemplate.addTemplate bonePart\n"
        "ObjectTemplate.setPosition -4/0.5/6\n"
        "ObjectTemplate.useAsBone 0/1/0\n"
        "ObjectTemplate.buildSkeleton s.ske\n");
    ASSERT_TRUE(s.server->waitForOutput("\nSTREAM_WARNING: buildSkeleton. nBones=2")) << s.server->out();
    const std::string bytes = readFile(s.game.dir() / "s.ske");
    ASSERT_EQ(bytes.size(), 8u + 2 * 58);
    // Read back by the skeleton reader: two unparented bones "bone0" and "bone1" at the children's
    // positions.
    {
        korrin_test::SkeletonPools pools;
        std::optional<vosk::anim::Skeleton> skeleton;
        bool ok = false;
        korrin_test::loadSkeleton(skeleton, bytes, &ok, "s.ske");
        ASSERT_TRUE(ok);
        ASSERT_EQ(skeleton->getBoneCount(), 2);
        const float positions[2][3] = {{1.0f, 2.0f, 3.0f}, {-4.0f, 0.5f, 6.0f}};
        for (int bone = 0; bone < 2; ++bone) {
            const vosk::anim::Skeleton::Bone& read = skeleton->getBone(bone);
            EXPECT_EQ(vosk::anim::BoneManager::getInstance().getBoneName(read.nameIndex),
                      "bone" + std::to_string(bone));
            EXPECT_EQ(read.parent, nullptr);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(read.localMatrix[12 + axis], positions[bone][axis]) << bone << " " << axis;
        }
    }

    const std::string reply = s.remote("ObjectTemplate.buildSkeleton ../s.ske");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"\"]]")) << reply;
    EXPECT_TRUE(s.server->waitForOutput("ObjectTemplate.buildSkeleton: path \"../s.ske\" refused", 1, 10))
        << s.server->out();
    s.server->send("quit\n");
    EXPECT_NE(s.server->waitForExit(), -1);
    EXPECT_FALSE(fs::exists(s.game.dir().parent_path() / "s.ske"));
    EXPECT_EQ(korrin_test::occurrences(s.server->out(), "buildSkeleton. nBones"), 1) << s.server->out();
}

// A ban list of thousands of lines is run at the start without rewriting the file after each line:
// the server holds every entry and the file keeps the same lines in order.
TEST(OperatorProgram, AThousandsLongBanListLoadsWholeAndTheFileKeepsItsLines) {
    ServerProcess game;
    const fs::path list = game.dir() / "mods/KORRIN/Settings/banlist.con";
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "admin.addAddressToBanList 10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".9\n";
    std::ofstream(list) << text;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("admin.listBannedAddresses\n");
    EXPECT_TRUE(server.waitForOutput("\n10.19.135.9")) << server.out();
    EXPECT_EQ(korrin_test::occurrences(server.out(), "\n10."), 5000);
    EXPECT_EQ(readFile(list), text);
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    EXPECT_EQ(readFile(list), text);
}

// SIGTERM, SIGINT and SIGHUP (a closed terminal, a service manager) each stop the server with its
// saves, as quit does; the log named the remote console's port when it opened.
TEST(OperatorProgram, TermIntAndHangUpEndTheRunAsQuitDoes) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        RemoteConsoleServer s;
        ASSERT_TRUE(s.start()) << s.server->out() << s.server->err();
        EXPECT_TRUE(contains(s.server->out(),
                             "\nSTREAM_LOG: The remote console listens on TCP port " + std::to_string(s.port) + "\n"))
            << s.server->out();
        ::kill(s.server->pid(), signal);
        EXPECT_EQ(s.server->waitForExit(), 0);  // a stop that saved the settings
        EXPECT_EQ(readFile(s.game.dir() / "mods/KORRIN/Settings/AdminSettings.con"),
                  "admin.enableRemoteConsole boss " + std::string(kPassword) + " " + std::to_string(s.port) + "\n");
        // Nothing printed before the end is lost from the redirected output.
        const std::string out = s.server->out();
        EXPECT_TRUE(contains(out, ") received: shutting down as quit does")) << out;
        EXPECT_TRUE(contains(out, "\nSTREAM_DEBUG: Setup::saveAdminSettings")) << out;
    }
}

// A server started to ignore SIGHUP (nohup) goes on ignoring it.
TEST(OperatorProgram, AServerStartedIgnoringHangUpKeepsIgnoringIt) {
    ServerProcess game;
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGHUP, &ignore, &old);
    BackgroundServer server(game.dir());  // inherits the ignored signal, as under nohup
    ::sigaction(SIGHUP, &old, nullptr);
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    ::kill(server.pid(), SIGHUP);
    server.send("echo still_serving\n");
    EXPECT_TRUE(server.waitForOutput("still_serving", 1, 20)) << server.out();
    EXPECT_FALSE(contains(server.out(), "received: shutting down")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
}

TEST(OperatorProgram, RedirectedOutputHoldsEachLineAsItIsPrinted) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("echo marker_before_the_kill\n");
    // No flush at exit can help here: a killed process writes nothing more.
    EXPECT_TRUE(server.waitForOutput("marker_before_the_kill", 1, 20)) << server.out();
    ::kill(server.pid(), SIGKILL);
    server.waitForExit();
    EXPECT_TRUE(contains(server.out(), "marker_before_the_kill"));
}

TEST(OperatorProgram, AReaderThatGoesAwayDoesNotEndTheServer) {
    ServerProcess game;
    const std::string program = korrin_test::binaryDir() + "/src/Server/korrinsrv";
    // The reader takes 2000 bytes and leaves; later output meets a closed pipe.
    std::string command = "cd '" + game.dir().string() +
                          "' && (sleep 4; echo 'echo still_running'; sleep 1; "
                          "echo quit) | timeout -s KILL 120 '" +
                          program + "' 2>stderr.txt | head -c 2000 >/dev/null; echo \"status ${PIPESTATUS[1]}\"";
    std::string out = korrin_test::commandOutput("bash -c \"" + [&] {
        std::string escaped;
        for (char c : command) {
            if (c == '"' || c == '$' || c == '\\') escaped += '\\';
            escaped += c;
        }
        return escaped;
    }() + "\"");
    EXPECT_TRUE(contains(out, "status 0\n")) << out << readFile(game.dir() / "stderr.txt");
}

// The admins' remote console client (tools/rcon.py): its output and exit status for commands
// given on its command line and on its standard input, a refused login, a password the server
// could never take, and a password piped before the commands where there is no terminal.
TEST(OperatorProgram, TheAdminsClientRunsCommandsAndSaysWhenTheLoginFails) {
    RemoteConsoleServer s;
    ASSERT_TRUE(s.start()) << s.server->out() << s.server->err();
    const std::string client = "/usr/bin/python3 '" + korrin_test::sourceDir() + "/tools/rcon.py' --port " +
                               std::to_string(s.port) + " " + kUser;
    struct Case {
        const char* name;
        std::string command;
        std::string output;
        int status;
    };
    const std::string password = std::string("KORRIN_RCON_PASSWORD=") + kPassword + " ";
    const Case cases[] = {
        {"arguments", password + client + " game.listMaps admin.getRemoteConsoleEnabled 2>&1",
         "Map:0 Tiny\nMap:1 Outpost\n1\n", 0},
        {"standard input", "printf 'game.listMaps\\nno.such\\n' | " + password + client + " 2>&1",
         "Map:0 Tiny\nMap:1 Outpost\nUnknown object or method!\n", 0},
        {"wrong password", "KORRIN_RCON_PASSWORD=wrong " + client + " game.listMaps 2>&1", "rcon.py: login refused\n",
         1},
        {"password too long",
         "KORRIN_RCON_PASSWORD=" + std::string(33, 'x') + " " + client + " game.listMaps 2>/dev/null", "", 2},
        // Without a terminal (setsid leaves none) the password is the first line of the input, and
        // every line after it runs; an input without one names the variable that takes it.
        {"password piped first",
         "printf '" + std::string(kPassword) + "\\ngame.listMaps\\nno.such\\n' | " +
             "env -u KORRIN_RCON_PASSWORD setsid -w " + client + " 2>&1",
         "Map:0 Tiny\nMap:1 Outpost\nUnknown object or method!\n", 0},
        {"no password, no terminal", "env -u KORRIN_RCON_PASSWORD setsid -w " + client + " </dev/null 2>&1",
         "rcon.py: no password: set KORRIN_RCON_PASSWORD, or give it as the first line of standard input\n"
         "usage: tools/rcon.py [--host HOST] [--port PORT] USER [COMMAND]...\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        EXPECT_EQ(korrin_test::commandOutput(c.command, &status), c.output);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
    }
    s.server->send("quit\n");
    EXPECT_EQ(s.server->waitForExit(), 0);
}

// The remote console switched off by a command sent over it (through the admins' client,
// tools/rcon.py) ends after that command: as the last command it was answered and the client exits
// with 0; a command after it meets the closed connection, which the client names, exiting with 2.
// The server goes on, and the console can be switched on again.
TEST(OperatorProgram, TheRemoteConsoleSwitchedOffOverItselfEndsAndTheServerGoesOn) {
    RemoteConsoleServer s;
    ASSERT_TRUE(s.start()) << s.server->out() << s.server->err();
    const std::string client = std::string("KORRIN_RCON_PASSWORD=") + kPassword + " /usr/bin/python3 '" +
                               korrin_test::sourceDir() + "/tools/rcon.py' --port " + std::to_string(s.port) + " " +
                               kUser + " admin.disableRemoteConsole";
    const std::string enable =
        "admin.enableRemoteConsole " + std::string(kUser) + " " + kPassword + " " + std::to_string(s.port) + "\n";
    struct Case {
        const char* name;
        std::string after;
        std::string output;
        int status;
    } cases[] = {
        {"the last command", "", "", 0},
        {"a command after it", " game.listMaps", "rcon.py: the server closed the connection\n", 2},
    };
    int started = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        EXPECT_EQ(korrin_test::commandOutput(client + c.after + " 2>&1", &status), c.output);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        s.server->send("admin.getRemoteConsoleEnabled\n");
        EXPECT_TRUE(s.server->waitForOutput("\n0\n", started)) << s.server->out() << s.server->err();
        s.server->send(enable);
        EXPECT_TRUE(s.server->waitForOutput("\nSTREAM_WARNING: initServices", ++started)) << s.server->out();
    }
    std::string reply = s.remote("admin.getRemoteConsoleEnabled");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"1\"]]")) << reply;
    s.server->send("quit\n");
    EXPECT_EQ(s.server->waitForExit(), 0) << s.server->err();
}

// An empty password (or user name) switches nothing on and is not saved: the saved line would read
// back with the port in the password's place.
TEST(OperatorProgram, AnEmptyRemoteConsolePasswordIsNeitherUsedNorSaved) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    const std::string port = std::to_string(freeTcpPort());
    server.send("admin.enableRemoteConsole boss \"\" " + port + "\n");
    EXPECT_TRUE(server.waitForOutput("Remote console not started: its password is empty")) << server.out();
    server.send("admin.getRemoteConsoleEnabled\n");
    EXPECT_TRUE(server.waitForOutput("\n0\n")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    EXPECT_EQ(readFile(game.dir() / "mods/KORRIN/Settings/AdminSettings.con"), "");
}

TEST(OperatorProgram, ARemoteConsolePortThatCannotBeBoundIsSaidPlainly) {
    ServerProcess game;
    int port = 0;
    int taken = korrin::test::bindLoopback(SOCK_STREAM, port);
    ASSERT_GE(taken, 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("admin.enableRemoteConsole boss " + std::string(kPassword) + " " + std::to_string(port) + "\n");
    EXPECT_TRUE(server.waitForOutput("Remote console cannot listen on TCP port " + std::to_string(port) +
                                     ": Address already in use"))
        << server.out();
    // Lines that arrive in one read share one output block, so each question is sent on its own
    // and answered before the next.
    server.send("admin.getRemoteConsoleEnabled\n");
    EXPECT_TRUE(server.waitForOutput("\n0\n")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    EXPECT_FALSE(contains(server.out(), "\nSTREAM_WARNING: initServices"));
    ::close(taken);
}

}  // namespace
