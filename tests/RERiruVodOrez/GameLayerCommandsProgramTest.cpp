// The game layer's commands typed on the real program's standard input: names in any case, the
// class-name commands, the client-only commands that the server never offers, properties and
// argument counts, string arguments, the view distance after a script from an archive; every
// command over the remote console with hostile arguments while a client stays connected, the
// access masks at end-user access and the active player's statistics print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ClientReport.h"
#include "GoldenCommands.h"
#include "ServerProcess.h"
#include "support/TestPaths.h"
#include "support/TextCount.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::Typist;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::runClients;
using korrin_test::ServedGame;

namespace game_layer_program {

// Packs one script into an archive of the mod with the project's independent archive writer.
void packScript(const fs::path& gameDir, const std::string& archive, const std::string& entry,
                const std::string& text) {
    const fs::path pack = gameDir / "pack";
    fs::create_directories((pack / entry).parent_path());
    std::ofstream(pack / entry) << text;
    const fs::path target = gameDir / "mods/KORRIN/Archives" / archive;
    fs::create_directories(target.parent_path());
    const std::string command = "/usr/bin/python3 '" + korrin_test::sourceDir() + "/tools/testtools/zpk.py' pack '" +
                                target.string() + "' '" + pack.string() + "' --lzo";
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::remove_all(pack);
}

TEST(GameLayerCommandsProgram, LinesTypedOnStandardInput) {
    ServerProcess game;
    packScript(game.dir(), "Korrin/game.zpk", "Korrin/game/viewdistance.con", "game.viewDistance 300\n");
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);

    const std::string maps = "Map:0 Tiny\nMap:1 Outpost";
    const std::string tooHigh = "Error: Value to high! Total number of lines may not be higher than: 12";
    struct Case {
        const char* line;
        std::string answer;
    };
    const Case cases[] = {
        // The class-name command needs no object.
        {"Game.showVersion", ""},
        // What only a game client offers is not found on the server.
        {"game.commandRate", "Unknown object or method!"},
        {"game.clientsidePrediction", "Unknown object or method!"},
        {"game.networkStatsGatheringEnabled", "Unknown object or method!"},
        {"admin.execRemoteCommand x", "Unknown object or method!"},
        // Names in any case.
        {"GAME.LISTMAPS", maps},
        {"game.listMaps", maps},
        {"Game.ListMaps", maps},
        // A property: read, set, read again; two arguments are refused and change nothing.
        {"admin.votingTime", "60"},
        {"admin.votingTime 30", ""},
        {"admin.votingTime", "30"},
        {"admin.votingTime 45 50", "Properties only takes one argument!"},
        {"admin.votingTime", "30"},
        // Argument counts.
        {"game.createAIPlayer a 1", "Too few arguments, the min no of arguments is 3!"},
        {"game.createAIPlayer a 1 KTScout 1/2/3 x", "Too many arguments, the max no of arguments is 4!"},
        // A quoted string with a blank arrives as its first word.
        {"game.customGameName \"Night Raid\"", ""},
        {"game.customGameName", "Night"},
        // The sample has no AI: a bot cannot be made.
        {"game.createAIPlayer Bot 1 KTAssault", ""},
        // A number names a level of that name, which does not exist; as an index it would name
        // Outpost, which could be run.
        {"admin.changeMap 1", ""},
        // A script from an archive runs its lines with full rights; afterwards a typed line at full
        // access still sets the view distance, at end-user access it is refused.
        {"run Korrin/game/viewdistance", ""},
        {"game.viewDistance", "300"},
        {"game.viewDistance 500", ""},
        {"game.viewDistance", "500"},
        // The crosshair's scales, on the HUD the dedicated server makes too.
        {"game.crossHairRadius", "5"},
        {"game.crossHairRadius 7.5", ""},
        {"game.crossHairRadius", "7.5"},
        {"game.crossHairSize nan", ""},
        {"game.crossHairSize", "5"},
        {"GAME.CROSSHAIRSIZE", "5"},
        // A round's debriefing needs a local player, which the dedicated server has not.
        {"game.debriefing 1", ""},
        // The video page keeps no font ratio.
        {"game.fontRatio 2", ""},
        {"game.fontRatio", "1"},
        {"Console.access 1", ""},
        {"game.viewDistance 250", "Unauthorised method!"},
        {"game.viewDistance", "Unauthorised method!"},
    };
    // The menu module's commands on the pages of the server's page manager: counts are exact, and
    // a number that cannot be read is 0 (false): taken, the page's debug line says so (below).
    const Case pages[] = {
        {"game.setGameDisplayMode 1 2 3", "Too few arguments, the min no of arguments is 4!"},
        {"game.end 1", "Too many arguments, the max no of arguments is 0!"},
        {"game.setMasterVolume loud", ""},
        {"game.setLocalized true", ""},
        {"game.setSkirmishTeam 1", ""},
        // The server filter's commands take one argument each, on the controller the server makes.
        {"game.setPingFilter \"<100\"", ""},
        {"game.setServerFilter a b", "Too many arguments, the max no of arguments is 1!"},
        {"game.setDedicatedOnlyFilter 1", ""},
        {"game.setCustomGameFilter KORRIN", ""},
    };
    for (const Case& c : pages) EXPECT_EQ(typed(c.line), c.answer) << c.line;
    for (const Case& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;

    // The menu's chat settings: their refusals are printed as lines of their own.
    const struct {
        const char* line;
        std::string printed;
        std::string answer;
    } chat[] = {
        // A dedicated server places no line, so a size change has none to print.
        {"debug.debugOutputMessage hello 4", "", ""},
        {"chat.setChatHistory 4 2 3", "", ""},
        {"chat.chatInfo", "",
         "number of lines used: 9\nchat message history size: 4\ngameInfo message history size: 2\n"
         "kill message history size: 3"},
        {"chat.chatMessageSize 7", "", ""},
        {"chat.chatMessageSize", "", "7"},
        {"chat.chatMessageSize 8", tooHigh, ""},
        {"chat.chatMessageSize", "", "7"},
        {"chat.setChatHistory 0 0 20", tooHigh, ""},
        {"chat.setChatHistory 0 1 1", "Error: Each value must be at least 1!", ""},
        {"chat.oldChatListHistory 5", "Error: You are using the new chat list style! Please swicth first!", ""},
        {"chat.oldChatListStyle 1", "Switching to old chatlist style!", ""},
        {"chat.killMessageSize 2", "Error: You are using the old chat list style!", ""},
        {"chat.setIgnoreRadioAudioAndText 1", "", ""},
        {"chat.getIgnoreRadioAudioAndText", "", "ignore radio text: 1\nignore radio audio: 1"},
    };
    for (const auto& c : chat) {
        EXPECT_EQ(typed(c.line), c.answer) << c.line;
        EXPECT_EQ(typed.printed(), c.printed) << c.line;
    }

    const std::string out = server.out();
    EXPECT_TRUE(contains(out, "\nSTREAM_INFO: KORRIN (Ver:1/1) : KORRIN v0.1310"));
    EXPECT_TRUE(contains(out, "\nSTREAM_ERROR: No active AIMain!"));
    EXPECT_TRUE(contains(out, "\nSTREAM_DEBUG: setMasterVolume: 0\n")) << out;
    EXPECT_TRUE(contains(out, "\nSTREAM_DEBUG: setSkirmishTeam: 1\n")) << out;
    // The map change looked for a level named 1, which the level catalogue does not know (its
    // error line is printed); the index form would have found Outpost.
    EXPECT_EQ(korrin_test::occurrences(out, "\nError: This map does not support the current game type!\n"), 1) << out;
    EXPECT_FALSE(contains(out, "Invalid Mapname"));
    // Every HUD page made its data.
    EXPECT_FALSE(contains(out, "Failed to register")) << out;
    EXPECT_FALSE(contains(server.err(), "Failed to register")) << server.err();
    if (HasFailure()) ADD_FAILURE() << "the program's output:\n" << out;
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}

// Two clients join as players 0 and 1 (in the order they prove themselves): the ignore list (newest first) and the buddy list (in the
// order added) take them once and list them while they are there; the server's chat line reaches both in the
// server's name. A refusal typed on the remote console comes back with that console's output.
TEST(GameLayerCommandsProgram, ChatListsAndTheServersChatLineWithAClient) {
    const int rconPort = korrin::test::freeTcpPort();
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    auto clients = std::async(std::launch::async, [&] {
        return runClients(game.port,
                          std::string("--clients 2 --seconds 3 --levelcheck ") + kTinyLevelCheck + " --name Client");
    });
    ASSERT_TRUE(server.waitForOutput("Creating player #0 on all connected clients")) << server.out();
    ASSERT_TRUE(server.waitForOutput("Creating player #1 on all connected clients")) << server.out();
    Typist typed(server);
    // The two clients prove themselves at their own pace, so either may be player 0.
    const std::string players = typed("game.listPlayers");
    const auto nameOf = [&](int playerId) {
        const std::string head = "Id:" + std::to_string(playerId) + " - ";
        const size_t at = players.find(head);
        if (at == std::string::npos) return "(no player " + std::to_string(playerId) + ")";
        const size_t start = at + head.size();
        return players.substr(start, players.find(' ', start) - start);
    };
    const std::string first = nameOf(0);
    const std::string second = nameOf(1);
    EXPECT_EQ(std::set<std::string>({first, second}), std::set<std::string>({"Client0", "Client1"})) << server.out();
    struct Case {
        const char* line;
        std::string printed;
    };
    const Case whileThere[] = {
        {"chat.addToIgnoreList 77", "Error: Could not locate player: 77"},
        {"chat.addToIgnoreList 0", ""},
        {"chat.addToIgnoreList 0", "Error: Player is already ignored!"},
        {"chat.addToIgnoreList 1", ""},
        {"game.addPlayerToBuddyList 0", "Adding " + first + " (0) to buddylist"},
        {"game.addPlayerToBuddyList 0", ""},
        {"game.addPlayerToBuddyList 1", "Adding " + second + " (1) to buddylist"},
        {"game.addPlayerToBuddyList 0", ""},
        {"game.sayAll Hello_all", ""},
        // One word of the quoted text is said.
        {"game.sayAll \"hello world\"", ""},
    };
    for (const Case& c : whileThere) {
        EXPECT_EQ(typed(c.line), "") << c.line;
        EXPECT_EQ(typed.printed(), c.printed) << c.line;
    }
    // The newest ignored player first.
    EXPECT_EQ(typed("chat.ignoreList"), "id: 1 name: " + second + "\nid: 0 name: " + first);
    EXPECT_EQ(typed("game.buddyList"), "id: 0 name: " + first + "\nid: 1 name: " + second);

    const std::vector<ClientLine> lines = clients.get();
    ASSERT_EQ(lines.size(), 2u);
    for (const ClientLine& line : lines) {
        // The hosted level's map id, from its menu script.
        EXPECT_EQ(line.field("map id"), "KorrinTiny") << line.text;
        EXPECT_TRUE(contains(line.field("texts"), "-1:all:1:0:\"Hello_all\"")) << line.text;
        EXPECT_TRUE(contains(line.field("texts"), "-1:all:1:0:\"hello\"")) << line.text;
    }
    ASSERT_TRUE(server.waitForOutput("Erasing connection 0 from the connectionmap")) << server.out();
    ASSERT_TRUE(server.waitForOutput("Erasing connection 1 from the connectionmap")) << server.out();
    // The players who left are out of both lists: a newcomer given a departed player's id is
    // neither ignored nor a buddy.
    auto newcomer = std::async(std::launch::async, [&] {
        return runClients(game.port,
                          std::string("--clients 1 --seconds 2 --levelcheck ") + kTinyLevelCheck + " --name Newcomer");
    });
    ASSERT_TRUE(server.waitForOutput("GECreatePlayer Name:Newcomer0 ")) << server.out();
    EXPECT_EQ(typed("chat.ignoreList"), "");
    EXPECT_EQ(typed("game.buddyList"), "");
    newcomer.get();

    EXPECT_EQ(typed("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(rconPort)), "");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    const std::string reply = korrin::test::rconClient(
        rconPort, "boss", "Pw7xQz", "",
        R"(--request '["ConsoleMessage", "chat.chatMessageSize 0"]' --request '["ConsoleRun"]')");
    EXPECT_TRUE(contains(reply, "\"Error: Value must be at least 1!\"")) << reply;
    EXPECT_TRUE(contains(server.out(), "\nError: Value must be at least 1!\n")) << server.out();
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}

// Three clients join one after another. Client 1 is kicked, client 0 banned; client 2 stays and
// is sent the object spawned and the new time limit. Then the server changes to Outpost.
// The string lists of the "batches" of the remote console client's JSON line, in order.
std::vector<std::vector<std::string>> replyBatches(const std::string& json) {
    std::vector<std::vector<std::string>> batches;
    size_t at = json.find("\"batches\": [");
    if (at == std::string::npos) return batches;
    at += 12;
    auto readString = [&](size_t& i) {
        std::string text;
        for (++i; i < json.size() && json[i] != '"'; ++i) {
            if (json[i] != '\\') {
                text += json[i];
                continue;
            }
            const char e = json[++i];
            if (e == 'u') {
                const unsigned code = static_cast<unsigned>(std::stoul(json.substr(i + 1, 4), nullptr, 16));
                i += 4;
                if (code < 0x80) {
                    text += static_cast<char>(code);
                } else {  // two bytes are enough for the texts these lines carry
                    text += static_cast<char>(0xC0 | (code >> 6));
                    text += static_cast<char>(0x80 | (code & 0x3F));
                }
            } else {
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
        }
        ++i;
        return text;
    };
    for (size_t i = at; i < json.size() && json[i] != ']';) {
        if (json[i] != '[') {
            ++i;
            continue;
        }
        std::vector<std::string> batch;
        for (++i; i < json.size() && json[i] != ']';) {
            if (json[i] == '"')
                batch.push_back(readString(i));
            else
                ++i;
        }
        ++i;
        batches.push_back(batch);
    }
    return batches;
}

// A text as a JSON string.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// One line sent over the remote console and what it must answer: exactly `answer`, or with
// `anyResult` its own result, which is then none of the console's refusals.
struct RemoteLine {
    std::string line;
    std::string answer;
    bool anyResult = false;
};

bool isRefusal(const std::string& answer) {
    return answer == "Unknown object or method!" || answer == "Unauthorised method!" ||
           answer.rfind("Too few arguments", 0) == 0 || answer.rfind("Too many arguments", 0) == 0 ||
           answer == "Properties only takes one argument!";
}

// The answer the console gives a command's line with `count` arguments before the command runs,
// or empty when the command runs. Of the commands of the same name the first active one is taken.
std::string refusalFor(const korrin_test::GoldenCommand& named, int count) {
    const korrin_test::GoldenCommand* taken = nullptr;
    for (const auto& g : korrin_test::goldenCommands())
        if (taken == nullptr && g.object == named.object && g.method == named.method &&
            korrin_test::activeOnServer(g, true))
            taken = &g;
    if (taken == nullptr) return "Unknown object or method!";
    const korrin_test::GoldenCommand& c = *taken;
    if (c.type == 1 && count > 1) return "Properties only takes one argument!";
    if (count < c.minArgs) return "Too few arguments, the min no of arguments is " + std::to_string(c.minArgs) + "!";
    if (count > c.maxArgs) return "Too many arguments, the max no of arguments is " + std::to_string(c.maxArgs) + "!";
    return std::string();
}

// Every game-layer command over the remote console, given no argument, one too many, eleven and
// each hostile word in every argument it takes, with a test client connected throughout; each line
// answers its result, a count or access message or "Unknown object or method!", and a property is
// set back to the value it had in the same request, so that no frame runs with a hostile value.
// Left out: the process's restart, the remote console's own switches, the kicks and bans of a
// player (an unreadable number is player 0, the client) and the game's disconnection and new
// transport; the ban-list commands get only the count forms (a word that is not an address is
// looked up as a host name, which blocks). The end of a round (the hostile tickets end it) waits
// longer than the test runs.
TEST(GameLayerCommandsProgram, HostileArgumentsOverTheRemoteConsoleWithAClientConnected) {
    const int rconPort = korrin::test::freeTcpPort();
    ServedGame game([](const fs::path& dir) {
        std::ofstream(dir / "korrin/levels/Tiny/conquest.con", std::ios::app) << "Game.timeBeforeRestartMap 100000\n";
    });
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    // The client stays as long as the test needs it, however slow the machine.
    korrin_test::ClientsUntilStopped clients(
        game.port, std::string("--clients 1 --levelcheck ") + kTinyLevelCheck + " --name Client",
        game.files.dir() / "client.pid");
    ASSERT_TRUE(clients.started());
    ASSERT_TRUE(server.waitForOutput("Creating player #0 on all connected clients")) << server.out();
    Typist typed(server);
    EXPECT_EQ(typed("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(rconPort)), "");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    const fs::path requestsFile = game.files.dir() / "requests.json";
    // Sends the requests (each a list of lines) over one connection; the answers, one list a request.
    std::string reply;  // the client's whole answer
    auto remote = [&](const std::vector<std::vector<std::string>>& requests) {
        std::string json = "[";
        for (const auto& lines : requests) {
            json += (json.size() > 1 ? ", " : "") + std::string("[\"ConsoleMessage\"");
            for (const std::string& line : lines) json += ", " + jsonString(line);
            json += "]";
        }
        std::ofstream(requestsFile, std::ios::trunc) << json << "]";
        reply =
            korrin::test::rconClient(rconPort, "boss", "Pw7xQz", "", "--requests-file '" + requestsFile.string() + "'");
        return replyBatches(reply);
    };

    // The client's player becomes the active player; its statistics print as warning lines.
    std::vector<std::vector<std::string>> answers = remote({{"Player.active Client0", "player.debugStats"}});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::vector<std::string>{"", ""}));
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: QMR: Player Name = Client0\n")) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: QMR: " + std::string(42, '=') + "\n")) << server.out();

    const std::vector<korrin_test::GoldenCommand>& golden = korrin_test::goldenCommands();
    const std::set<std::string> leftOut = {
        "game.restartZoviduzod", "admin.enableRemoteConsole", "admin.disableRemoteConsole",
        "admin.kickPlayer",      "admin.banPlayer",           "game.disconnect",
        "game.startServer"};
    auto name = [](const korrin_test::GoldenCommand& c) { return c.object + "." + c.method; };
    // The values of the properties that run here, to be set back.
    std::vector<std::string> reads;
    for (const auto& c : golden)
        if (c.type == 1 && korrin_test::activeOnServer(c, true)) reads.push_back(name(c));
    answers = remote({reads});
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].size(), reads.size());
    std::map<std::string, std::string> values;
    for (size_t i = 0; i < reads.size(); ++i) values[reads[i]] = answers[0][i];

    const std::vector<std::string> hostileWords = {"nan",           "1e40", "-2147483649", "4294967296",
                                                   "\"two words\"", "..",   "x\x01y",      std::string(300, 'w')};
    std::vector<std::vector<RemoteLine>> requests(1);
    for (const auto& c : golden) {
        if (leftOut.count(name(c)) != 0) continue;
        const bool banList = c.method == "addAddressToBanList" || c.method == "removeAddressFromBanList";
        std::vector<RemoteLine> lines;
        // A player that could not be made leaves no active player: the client's is chosen again.
        if (c.object == "player") lines.push_back({"Player.active Client0", ""});
        auto add = [&](int count, const std::string& word) {
            std::string line = name(c);
            for (int i = 0; i < count; ++i) line += " " + word;
            const std::string refusal = refusalFor(c, count);
            lines.push_back({line, refusal, refusal.empty()});
        };
        add(0, "");
        add(c.maxArgs + 1, "1");
        add(11, "1");
        if (!banList)
            for (const std::string& word : hostileWords) add(std::max(c.minArgs, 1), word);
        const auto value = values.find(name(c));
        if (value != values.end() && !value->second.empty() && value->second.find_first_of(" \n") == std::string::npos)
            lines.push_back({name(c) + " " + value->second, ""});
        // A request holds at most 1024 strings.
        if (requests.back().size() + lines.size() > 1000) requests.emplace_back();
        requests.back().insert(requests.back().end(), lines.begin(), lines.end());
    }
    std::vector<std::vector<std::string>> texts;
    for (const auto& request : requests) {
        texts.emplace_back();
        for (const RemoteLine& l : request) texts.back().push_back(l.line);
    }
    answers = remote(texts);
    ASSERT_EQ(answers.size(), requests.size())
        << reply.substr(reply.size() > 2000 ? reply.size() - 2000 : 0) << server.err()
        << server.out().substr(server.out().size() > 3000 ? server.out().size() - 3000 : 0);
    for (size_t r = 0; r < requests.size(); ++r) {
        ASSERT_EQ(answers[r].size(), requests[r].size()) << r;
        for (size_t i = 0; i < requests[r].size(); ++i) {
            const RemoteLine& l = requests[r][i];
            if (l.anyResult)
                EXPECT_FALSE(isRefusal(answers[r][i])) << l.line << " -> " << answers[r][i];
            else
                EXPECT_EQ(answers[r][i], l.answer) << l.line;
        }
    }

    // At end-user access one command of each mask per object: these run, the others are refused.
    const RemoteLine endUser[] = {
        {"Player.active Client0", ""},
        {"Console.access 1", ""},
        {"debug.doNotDisplayErrorWindow", "", true},
        {"debug.debugOutputMessage x 1", ""},
        {"debug.useFrustumGrid 1", "Unauthorised method!"},
        {"playerStats.setKills 1", "Unauthorised method!"},
        {"chat.chatInfo", "", true},
        {"game.listMaps", "", true},
        {"game.sayAll x", ""},
        {"game.viewDistance", "", true},
        {"game.serverName", "Unauthorised method!"},
        {"game.chatOutline", "Unauthorised method!"},
        {"admin.votingTime", "", true},
        {"Console.showFPS", "", true},
        {"Console.worldsize", "Unauthorised method!"},
        {"Sound.showSoundInfo", "Unauthorised method!"},
        {"player.team", "Unauthorised method!"},
        {"game.listMaps", "", true},
    };
    std::vector<std::string> endUserLines;
    for (const RemoteLine& l : endUser) endUserLines.push_back(l.line);
    answers = remote({endUserLines});
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].size(), endUserLines.size());
    for (size_t i = 0; i < endUserLines.size(); ++i) {
        if (endUser[i].anyResult)
            EXPECT_FALSE(isRefusal(answers[0][i])) << endUserLines[i] << " -> " << answers[0][i];
        else
            EXPECT_EQ(answers[0][i], endUser[i].answer) << endUserLines[i];
    }
    // The map list still answers at the end, the first map first, and the client is still there.
    EXPECT_EQ(answers[0].back().rfind("Map:0 Tiny\n", 0), 0u) << answers[0].back();
    EXPECT_FALSE(contains(server.out(), "Erasing connection 0 from the connectionmap")) << server.out();

    const std::vector<ClientLine> lines = clients.stop();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].field("disconnect"), "none") << lines[0].text;
    EXPECT_FALSE(server.exited()) << server.out();
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}

}  // namespace game_layer_program
