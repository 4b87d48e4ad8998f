// The game layer's commands: every descriptor in registration order against the golden list
// written from the command lists (object, method, type, access, counts, return and argument type
// names, value kinds, dynamic flag), the activity of each command before and with a game, and what
// a user of the running program sees of them: the commands active on the server, in order, and
// the access masks at level 1.
#include <gtest/gtest.h>

#include <functional>

#include <strings.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "NullGameServer.h"
#include "TestServerHost.h"
#include "TextCount.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/PlayerManagerStandIn.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "CommandDescriptor.h"
#include "MenuCommandTable.h"
#include "ConsoleLine.h"
#include "GoldenCommands.h"
#include "RecordingMenu.h"
#include "ServerProcess.h"
#include "TestGame.h"
#include "TestPaths.h"
#include "TestPlayerRecord.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "ListRows.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvEditNode.h"
#include "menuframework/Data.h"
#include "menuframework/Mode.h"
#include "menuframework/System.h"

using korrin::test::BackgroundServer;
using korrin::test::ServerProcess;

namespace {

using korrin_test::CellColour;
using korrin_test::cellCount;
using korrin_test::cellOf;
using korrin_test::colourOf;

using korrin_test::GoldenCommand;
using korrin_test::goldenCommands;

// A binding's descriptor in the golden list's form.
std::string descriptorOf(vosk::zarn::ConsoleObject* b) { return korrin_test::commandDescriptor(b); }

// The commands of the object (either spelling) that the dedicated server keeps active, in
// registration order: those on Setup, its menu and the menu's map node, the game server and its
// interfaces, the network manager, the render view, and the class-name ones.
std::vector<std::string> activeOnServer(const std::string& object) {
    std::vector<std::string> methods;
    for (const GoldenCommand& c : goldenCommands())
        if (strcasecmp(c.object.c_str(), object.c_str()) == 0 && korrin_test::activeOnServer(c))
            methods.push_back(c.method);
    return methods;
}

// The lines of an answer that name a command of the game layer's object.
std::vector<std::string> gameLayerLines(const std::string& answer, const std::string& object) {
    std::vector<std::string> names;
    for (const GoldenCommand& c : goldenCommands())
        if (strcasecmp(c.object.c_str(), object.c_str()) == 0) names.push_back(c.method);
    std::vector<std::string> found;
    std::istringstream in(answer);
    for (std::string line; std::getline(in, line);)
        for (const std::string& n : names)
            if (line == n) {
                found.push_back(line);
                break;
            }
    return found;
}

// A game base that answers only the game interface, as the global game.
class CommandsGame final : public korrin_test::TestGame {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::qv::IID_IGame ? const_cast<CommandsGame*>(this) : nullptr;
    }
    std::string getGameLevelPath() const override { return std::string(); }
};

std::string pos(const vosk::zarn::BaseVec3f& v) {
    return vosk::zarn::ConsoleType<vosk::zarn::Vec3>::format(vosk::zarn::Vec3(v.x, v.y, v.z));
}

// A game server that writes down what the commands hand it.
class RecordingServerGame final : public korrin_test::TestGame, public korrin_test::NullGameServer {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<RecordingServerGame*>(this);
        if (iid == vosk::qv::IID_IGame) return static_cast<vosk::qv::IGame*>(self);
        if (iid == vosk::qv::IID_IGameServer || iid == vosk::qv::IID_IGameNetworked)
            return static_cast<vosk::qv::IGameServer*>(self);
        return nullptr;
    }
    std::string getGameLevelPath() const override { return "levels/x/"; }
    void addScopableGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void removeGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void addStaticGhost(vosk::zarn::io::NetworkableDescriptor*) override {}

    using vosk::qv::Game::spawnObject;
    using vosk::qv::IGameServer::kickPlayer;
    using vosk::qv::IGameServer::spawnObject;
    bool startServer(const std::string& address, int port, const std::string&, int) override {
        log += "startServer(" + address + "," + std::to_string(port) + ")";
        return true;
    }
    using vosk::qv::IGameServer::toggleScoutCamera;
    void toggleScoutCamera(uint32_t id) override { log += "toggleScoutCamera(" + std::to_string(id) + ")"; }
    int createAIPlayer(const std::string& name, int team, vosk::qv::KitType kit, const vosk::zarn::Pos3& at) override {
        log += "createAIPlayer(" + name + "," + std::to_string(team) + "," + std::to_string(int(kit)) + "," + pos(at) + ")";
        return 255;
    }
    bool spawnObject(const std::string& name, vosk::zarn::Pos3 at, vosk::zarn::Vec3 rotation) override {
        log += "spawnObject(" + name + "," + pos(at) + "," + pos(rotation) + ")";
        return name == "Jeep";
    }
    void setTimeLimit(uint32_t seconds) override { log += "setTimeLimit(" + std::to_string(seconds) + ")"; }
    void setScoreLimit(uint32_t score) override { log += "setScoreLimit(" + std::to_string(score) + ")"; }
    void setDebugDamage(bool on) override { log += "setDebugDamage(" + std::to_string(on) + ")"; }
    void setTeamRatio(float a, float b) override {
        log += "setTeamRatio(" + vosk::zarn::ConsoleType<float>::format(a) + "," +
               vosk::zarn::ConsoleType<float>::format(b) + ")";
    }
    void setAssultTeam(uint8_t team) override { log += "setAssultTeam(" + std::to_string(team) + ")"; }
    int disconnect(int how) override {
        log += "disconnect(" + std::to_string(how) + ")";
        return 0;
    }
    void suicide(int id) override { log += "suicide(" + std::to_string(id) + ")"; }
    void changeMap(int index) override { log += "changeMap#(" + std::to_string(index) + ")"; }
    void changeMap(const std::string& name) override { log += "changeMap$(" + name + ")"; }
    void kickPlayer(int id) override { log += "kickPlayer(" + std::to_string(id) + ")"; }
    void say(int id, const std::string& text, bool teamOnly, bool serverMessage) override {
        log += "say(" + std::to_string(id) + "," + text + "," + std::to_string(teamOnly) + "," +
               std::to_string(serverMessage) + ")";
    }
    std::string log;
};

// A game client that writes down what the commands hand it.
class RecordingClientGame final : public korrin_test::TestGame, public vosk::qv::NullGameClient {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<RecordingClientGame*>(this);
        if (iid == vosk::qv::IID_IGame) return static_cast<vosk::qv::IGame*>(self);
        if (iid == vosk::qv::IID_IGameClient || iid == vosk::qv::IID_IGameNetworked)
            return static_cast<vosk::qv::IGameClient*>(self);
        return nullptr;
    }
    std::string getGameLevelPath() const override { return std::string(); }
    bool handleCorrection(vosk::zarn::io::BitStream*, uint16_t, int, uint32_t, float) override { return true; }
    int connectToServer(const std::string& address, int port, const std::string& password, float timeout) override {
        log += "connectToServer(" + address + "," + std::to_string(port) + "," + password + "," +
               vosk::zarn::ConsoleType<float>::format(timeout) + ")";
        return 3;
    }
    bool execRemoteCommand(const std::string& line) override {
        log += "execRemoteCommand(" + line + ")";
        return true;
    }
    void setStatsGatheringEnabled(bool on) override { log += "setStatsGatheringEnabled(" + std::to_string(on) + ")"; }
    void sayAll(std::string& text) override { log += "sayAll(" + text + ")"; }
    void sayTeam(std::string& text) override { log += "sayTeam(" + text + ")"; }
    std::string log;
};

// A player manager that only has an active player.
using ActivePlayerOnly = standin::PlayerManagerStandIn;

// The game layer's command of the object and method with that maximum argument count.
vosk::zarn::ConsoleObject* commandOf(const std::string& object, const std::string& method, int maxArgs) {
    for (vosk::zarn::ConsoleObject* b : vosk::qv::gameLayerCommands())
        if (strcasecmp(b->getObjectName(), object.c_str()) == 0 && method == b->getFunctionName() &&
            b->getMaxNoArgs() == maxArgs)
            return b;
    return nullptr;
}

std::string lines(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += n + "\n";
    return text;
}

// Sends one line to the running program and returns what it printed for it.
std::string ask(BackgroundServer& server, const std::string& line) {
    size_t before = server.out().size();
    server.send(line + "\n");
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         server.out().size() == before && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The answer is printed and flushed at once; a little more time lets a long one arrive whole.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return server.out().substr(before);
}

// Setup with its menu, as the engine's start makes them, and a player manager that knows the
// players the test puts into its list.
struct MenuWorld {
    vosk::qv::Setup setup;
    ActivePlayerOnly players;
    MenuWorld() {
        setup.mMenu = std::make_unique<vosk::qv::QvMenu>();
        vosk::zarn::world::playerManager = &players;
        vosk::qv::registerGameLayerCommands();
    }
    ~MenuWorld() {
        vosk::zarn::world::playerManager = nullptr;
        vosk::qv::game = nullptr;
    }
    vosk::qv::QvMenu& menu() { return *setup.mMenu; }
};

// The lines of a captured standard output that are not empty, each ended by a line break.
std::string printedLines(const std::string& captured) {
    std::istringstream in(captured);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines += line + "\n";
    return lines;
}

// A line run on the main console: the lines it printed on standard output and its answer.
struct Typed {
    std::string printed;
    std::string answer;
};
Typed typeLine(const std::string& line) {
    testing::internal::CaptureStdout();
    Typed t;
    t.answer = korrin_test::runLine(line);
    t.printed = printedLines(testing::internal::GetCapturedStdout());
    return t;
}

}  // namespace

TEST(GameLayerCommands, EveryDescriptorInRegistrationOrderMatchesTheGoldenList) {
    const std::vector<GoldenCommand>& golden = goldenCommands();
    ASSERT_FALSE(golden.empty()) << "golden list not found";
    const vosk::qv::BindingList& all = vosk::qv::gameLayerCommands();
    size_t i = 0;
    for (vosk::zarn::ConsoleObject* binding : all) {
        ASSERT_LT(i, golden.size()) << "more commands than the list, from " << descriptorOf(binding);
        EXPECT_EQ(descriptorOf(binding), golden[i].descriptor) << "line " << i;
        ++i;
    }
    EXPECT_EQ(i, golden.size()) << "fewer commands than the list";

    // The registry receives all of them, in this order.
    vosk::qv::registerGameLayerCommands();
    auto next = all.begin();
    for (vosk::zarn::ConsoleObject* registered : vosk::zarn::mainConsoleObjects.getConsoleObjects())
        if (next != all.end() && registered == *next) ++next;
    EXPECT_TRUE(next == all.end()) << "not registered in order: " << descriptorOf(*next);
}

TEST(GameLayerCommands, ActiveOnlyWhileTheirObjectExists) {
    ASSERT_EQ(vosk::qv::setup, nullptr);
    ASSERT_EQ(vosk::qv::game, nullptr);
    ASSERT_EQ(vosk::zarn::io::networkManager, nullptr);
    ASSERT_EQ(vosk::zarn::rend::renderView, nullptr);
    ASSERT_EQ(vosk::zarn::world::playerManager, nullptr);
    const std::vector<GoldenCommand>& golden = goldenCommands();
    const vosk::qv::BindingList& all = vosk::qv::gameLayerCommands();
    ASSERT_EQ(all.size(), golden.size());

    // With Setup and its menu, the commands of Setup, the menu and its map node answer; the
    // settings of the menu that this program does not keep stay inactive.
    {
        MenuWorld world;
        vosk::zarn::world::playerManager = nullptr;
        size_t i = 0;
        for (vosk::zarn::ConsoleObject* binding : all) {
            const GoldenCommand& c = golden[i++];
            const bool expected = c.activity == "always" || c.activity == "setup" || c.activity == "menu" ||
                                  c.activity == "mapnode" || c.activity == "chatlist";
            EXPECT_EQ(binding->isActive(), expected) << c.object << "." << c.method << " (" << c.activity << ")";
        }
        // The menu goes with the engine.
        world.setup.mMenu.reset();
        for (const char* method : {"chatInfo", "buddyList"})
            EXPECT_FALSE(commandOf(method[0] == 'c' ? "chat" : "game", method, 0)->isActive()) << method;
    }

    // Before anything exists only the class-name commands answer; a game base adds the commands
    // of the game interface, while those of the server, client and networked game stay inactive.
    CommandsGame base;
    for (bool withGame : {false, true}) {
        vosk::qv::game = withGame ? &base : nullptr;
        size_t i = 0;
        for (vosk::zarn::ConsoleObject* binding : all) {
            const GoldenCommand& c = golden[i++];
            const bool expected = c.activity == "always" || (withGame && c.activity == "game");
            EXPECT_EQ(binding->isActive(), expected) << c.object << "." << c.method << " (" << c.activity << ")"
                                                     << (withGame ? " with a game" : " before a game");
        }
    }
    vosk::qv::game = nullptr;
}

TEST(GameLayerCommands, ArgumentsReachTheGameAndResultsComeBack) {
    // Each line's arguments as the console hands them over (a quoted text arrives whole), the
    // command's result text and what the game was handed.
    struct Case {
        bool client;
        const char* object;
        const char* method;
        int maxArgs;
        std::vector<std::string> args;
        const char* result;
        const char* handed;
    };
    const Case cases[] = {
        {false, "game", "startServer", 2, {}, "1", "startServer(,14567)"},
        {false, "game", "startServer", 2, {"10.0.0.1"}, "1", "startServer(10.0.0.1,14567)"},
        {false, "game", "startServer", 2, {"10.0.0.1", "2000"}, "1", "startServer(10.0.0.1,2000)"},
        {false, "game", "createAIPlayer", 4, {"Bot", "2", "KTAssault"}, "", "createAIPlayer(Bot,2,1,0/0/0)"},
        {false, "game", "createAIPlayer", 4, {"Bot", "1", "Medic", "1/2/3"}, "", "createAIPlayer(Bot,1,3,1/2/3)"},
        {false, "game", "spawnObjectAt", 3, {"Jeep Two", "1/2/3", "90/0/0"}, "1", "spawnObject(Jeep,1/2/3,90/0/0)"},
        {false, "game", "spawnObjectAt", 3, {"Nothing", "0/0/0", "0/0/0"}, "0", "spawnObject(Nothing,0/0/0,0/0/0)"},
        {false, "game", "timeLimit", 1, {"600.7"}, "", "setTimeLimit(600)"},
        {false, "admin", "scoreLimit", 1, {"-1.5"}, "", "setScoreLimit(4294967295)"},
        {false, "admin", "scoreLimit", 1, {"1e40"}, "", "setScoreLimit(0)"},
        {false, "admin", "scoreLimit", 1, {"-1e20"}, "", "setScoreLimit(0)"},
        {false, "game", "debugDamage", 1, {"2"}, "", "setDebugDamage(1)"},
        {false, "game", "debugDamage", 1, {"0"}, "", "setDebugDamage(0)"},
        {false, "game", "setTeamRatio", 2, {"3", "7"}, "", "setTeamRatio(3,7)"},
        {false, "game", "assultTeam", 1, {"300"}, "", "setAssultTeam(255)"},
        {false, "game", "disconnect", 0, {}, "", "disconnect(0)"},
        {false, "game", "suicide", 0, {}, "", "suicide(-1)"},
        {false, "admin", "changeMap", 1, {"Outpost"}, "", "changeMap$(Outpost)"},
        {false, "admin", "kickPlayer", 1, {"1"}, "", "kickPlayer(1)"},
        {false, "game", "getGameLevelPath", 0, {}, "levels/x/", ""},
        {true, "game", "connectToServer", 4, {"1.2.3.4"}, "3", "connectToServer(1.2.3.4,14567,,5)"},
        {true, "game", "connectToServer", 4, {"1.2.3.4", "99", "pw", "2.5"}, "3", "connectToServer(1.2.3.4,99,pw,2.5)"},
        {true, "admin", "execRemoteCommand", 1, {"game.listMaps now"}, "1", "execRemoteCommand(game.listMaps)"},
        {true, "game", "networkStatsGatheringEnabled", 1, {"0.5"}, "", "setStatsGatheringEnabled(1)"},
    };
    for (const Case& c : cases) {
        RecordingServerGame server;
        RecordingClientGame client;
        vosk::qv::game = c.client ? static_cast<vosk::qv::IGame*>(&client) : static_cast<vosk::qv::IGame*>(&server);
        vosk::zarn::ConsoleObject* command = commandOf(c.object, c.method, c.maxArgs);
        ASSERT_NE(command, nullptr) << c.object << "." << c.method;
        ASSERT_TRUE(command->isActive()) << c.object << "." << c.method;
        std::vector<std::string> args = c.args;
        const std::string result = command->execute(args.data(), static_cast<int>(args.size()));
        EXPECT_EQ(result, c.result) << c.object << "." << c.method << " " << c.args.size();
        EXPECT_EQ(c.client ? client.log : server.log, c.handed) << c.object << "." << c.method << " " << c.args.size();
        vosk::qv::game = nullptr;
    }
}

TEST(GameLayerCommands, PlayerCommandsActOnTheActivePlayer) {
    ActivePlayerOnly manager;
    vosk::zarn::world::playerManager = &manager;
    auto run = [](const char* method, std::vector<std::string> args) {
        vosk::zarn::ConsoleObject* command = commandOf("player", method, method == std::string("debugStats") ? 0 : 1);
        EXPECT_NE(command, nullptr) << method;
        if (command == nullptr || !command->isActive()) return std::string("<inactive>");
        return command->execute(args.data(), static_cast<int>(args.size()));
    };
    EXPECT_EQ(run("team", {}), "<inactive>") << "no active player";

    korrin_test::PlayerRecord record;
    manager.active = &record;
    // A team change clears the spawn group; the same team keeps it.
    const struct {
        const char* method;
        std::vector<std::string> args;
        const char* result;
    } steps[] = {
        {"team", {"1"}, ""},          {"spawnGroup", {"4"}, ""}, {"team", {"1"}, ""},   {"spawnGroup", {}, "4"},
        {"team", {"2"}, ""},          {"spawnGroup", {}, "0"},   {"team", {}, "2"},     {"kit", {"3"}, ""},
        {"kit", {}, "3"},             {"isAlive", {"1"}, ""},    {"isAlive", {}, "1"},  {"vehicleHp", {}, "-1"},
        {"vehicleHp", {"50"}, ""},    {"vehicleHp", {}, "-1"},
    };
    for (const auto& step : steps) EXPECT_EQ(run(step.method, step.args), step.result) << step.method;
    vosk::zarn::world::playerManager = nullptr;
}

// The message lists' sizes, style and radio switches as typed lines set them: each line's printed
// refusals or cleared rows, its answer, and where the chat list starts afterwards. Kill and
// game-info lines fill rows of their lists before some lines.
TEST(GameLayerCommands, ChatSettingsCheckTheirValuesAndClearTheRows) {
    MenuWorld world;
    world.setup.mDedicated = false;
    const std::string tooHigh = "Error: Value to high! Total number of lines may not be higher than: 12\n";
    const std::string oldStyle = "Error: You are using the old chat list style!\n";
    struct Step {
        const char* killLine;
        const char* infoLine;
        const char* line;
        std::string printed;
        std::string answer;
        int chatRow;  // the chat list's first row afterwards
    };
    const Step steps[] = {
        {nullptr, nullptr, "chat.chatInfo", "",
         "number of lines used: 9\nchat message history size: 4\ngameInfo message history size: 2\n"
         "kill message history size: 3\n",
         7},
        // An unchanged count prints nothing and keeps the rows; a change prints and clears them,
        // in row order: kill, game info, chat.
        {"K1", "G1", "chat.chatMessageSize 4", "", "", 7},
        {nullptr, nullptr, "chat.chatMessageSize 8", tooHigh, "", 7},
        {nullptr, nullptr, "chat.chatMessageSize 7", "K1\nG1\n", "", 7},
        {nullptr, nullptr, "chat.chatMessageSize", "", "7", 7},
        {nullptr, nullptr, "chat.chatMessageSize 0", "Error: Value must be at least 1!\n", "", 7},
        // Counts from a remote line may be any 32-bit value: the sums do not overflow.
        {nullptr, nullptr, "chat.gameInfoMessageSize 2147483647", tooHigh, "", 7},
        {nullptr, nullptr, "chat.killMessageSize -2147483648", "Error: Value must be at least 1!\n", "", 7},
        {nullptr, nullptr, "chat.setChatHistory 0 0 20", tooHigh, "", 7},
        {nullptr, nullptr, "chat.setChatHistory 0 1 1", "Error: Each value must be at least 1!\n", "", 7},
        {nullptr, nullptr, "chat.setChatHistory 2147483647 2147483647 2", tooHigh, "", 7},
        {nullptr, nullptr, "chat.setChatHistory -2147483648 -2147483648 5", "Error: Each value must be at least 1!\n",
         "", 7},
        {"K2", nullptr, "chat.setChatHistory 5 3 4", "K2\n", "", 9},
        {nullptr, nullptr, "chat.chatInfo", "",
         "number of lines used: 12\nchat message history size: 5\ngameInfo message history size: 3\n"
         "kill message history size: 4\n",
         9},
        // Old chat list lines: range first, then an unchanged value, then the style.
        {nullptr, nullptr, "chat.oldChatListHistory 13", tooHigh, "", 9},
        {nullptr, nullptr, "chat.oldChatListHistory 0", "Error: Value has to be at least 1!\n", "", 9},
        {nullptr, nullptr, "chat.oldChatListHistory 8", "", "", 9},
        {nullptr, nullptr, "chat.oldChatListHistory 5",
         "Error: You are using the new chat list style! Please swicth first!\n", "", 9},
        {"K3", nullptr, "chat.oldChatListStyle 1", "Switching to old chatlist style!\nK3\n", "", 9},
        {nullptr, nullptr, "chat.oldChatListStyle 1", "", "", 9},
        {nullptr, nullptr, "chat.killMessageSize 2", oldStyle, "", 9},
        {nullptr, nullptr, "chat.setChatHistory 4 2 3", oldStyle, "", 9},
        // In the old style every message is a row of the one list.
        {"K4", "G4", "chat.oldChatListHistory 5", "K4\nG4\n", "", 9},
        {nullptr, nullptr, "chat.oldChatListHistory", "", "5", 9},
        {nullptr, nullptr, "chat.oldChatListStyle 0", "Switching to new chatlist style!\n", "", 9},
        {nullptr, nullptr, "chat.killMessageSize 2", "", "", 7},
        // The general options script's lines reach the settings through the "set" and "get" forms.
        {nullptr, nullptr, "chat.setKillMessageSize 3", "", "", 8},
        {nullptr, nullptr, "chat.getKillMessageSize", "", "3", 8},
        {nullptr, nullptr, "chat.setOldChatListStyle 0", "", "", 8},
        {nullptr, nullptr, "chat.setIgnoreRadioText 1", "", "", 8},
        {nullptr, nullptr, "chat.getIgnoreRadioAudioAndText", "", "ignore radio text: 1\nignore radio audio: 0\n", 8},
        {nullptr, nullptr, "chat.setIgnoreRadioAudioAndText 1", "", "", 8},
        {nullptr, nullptr, "chat.ignoreRadioAudio", "", "1", 8},
        {nullptr, nullptr, "chat.ignoreRadioText 0", "", "", 8},
        {nullptr, nullptr, "chat.getIgnoreRadioAudioAndText", "", "ignore radio text: 0\nignore radio audio: 1\n", 8},
    };
    for (const Step& step : steps) {
        if (step.killLine) world.menu().outputKillMessage(vosk::qv::QvMenu::stringToWideString(step.killLine), 1);
        if (step.infoLine) world.menu().outputGameInfoMessage(vosk::qv::QvMenu::stringToWideString(step.infoLine), 2);
        const Typed t = typeLine(step.line);
        EXPECT_EQ(t.printed, step.printed) << step.line;
        EXPECT_EQ(t.answer, step.answer) << step.line;
        EXPECT_EQ(world.menu().getStartRow(vosk::qv::QvMenu::MAChat), step.chatRow) << step.line;
    }
}

// The look of the chat list and the map as a client's scripts set it: blend factors by name (any
// case in, the table's spelling out, the empty text for a name outside it), the line colours with
// their starting values, the outline, the map node's blink and sonar values, the HUD times and the
// text offset the menu takes for its language.
TEST(GameLayerCommands, DisplaySettingsReadBackThroughTheirCommands) {
    MenuWorld world;
    struct Step {
        const char* line;
        const char* answer;
    };
    const Step steps[] = {
        {"game.chatSrcBlendFunc", "SRC_ALPHA"},
        {"game.chatDstBlendFunc", "ONE_MINUS_SRC_ALPHA"},
        {"game.chatSrcBlendFunc one", ""},
        {"game.chatSrcBlendFunc", "ONE"},
        {"game.chatSrcBlendFunc DST_ALPHA", ""},
        {"game.chatSrcBlendFunc", "DST_ALPHA"},
        {"game.chatSrcBlendFunc src_alpha_saturate", ""},
        {"game.chatSrcBlendFunc", "SRC_ALPHA_SATURATE"},
        {"game.chatDstBlendFunc add", ""},
        {"game.chatDstBlendFunc", ""},
        {"game.normalChatColor", "0.332031/0.402344/0"},
        {"game.axisChatColor", "0.644531/0.101563/0.101563"},
        {"game.alliedChatColor", "0/0.292969/0.59375"},
        {"game.axisRadioColor", "0/0/0"},
        {"game.axisRadioColor 1/0.5/0", ""},
        {"game.axisRadioColor", "1/0.5/0"},
        {"game.alliedRadioColor 0.25/0.5/1", ""},
        {"game.alliedRadioColor", "0.25/0.5/1"},
        {"game.normalChatColor", "0.332031/0.402344/0"},
        {"game.chatOutline", "1"},
        {"game.chatOutline 0", ""},
        {"game.chatOutline", "0"},
    };
    for (const Step& step : steps) {
        const Typed t = typeLine(step.line);
        EXPECT_EQ(t.answer, step.answer) << step.line;
        EXPECT_EQ(t.printed, "") << step.line;
    }
    // The names the table does not know, and the values outside it.
    EXPECT_EQ(vosk::qv::convertToBlendFunc(""), vosk::mosk::BF_NONE);
    EXPECT_EQ(vosk::qv::convertToBlendFunc("ONE "), vosk::mosk::BF_NONE);
    EXPECT_EQ(vosk::qv::convertToBlendFunc("zero"), vosk::mosk::BF_ZERO);
    for (int value : {0, 12, -1, 1 << 30}) EXPECT_EQ(vosk::qv::convertFromBlendFunc(value), "") << value;

    for (const char* line : {"game.setCameraBlink 0.5 1.5", "game.setPlayerBlink 0.25 0.75",
                             "game.setSonarRotationSpeed 6.2831854", "game.setRadioTimeoutTime 8",
                             "game.setRadioFlashTime 2", "game.setPlayerHitFlashTime 0.5",
                             "game.setChineseYTextOffset 3", "game.setJapaneseYTextOffset -2",
                             "game.setKoreanYTextOffset 4"})
        EXPECT_EQ(typeLine(line).answer, "") << line;
    vosk::qv::QvMenu& menu = world.menu();
    const vosk::qv::MenuMapNode& map = *menu.getMapNode();
    EXPECT_EQ(map.getCameraBlink(0), 0.5f);
    EXPECT_EQ(map.getCameraBlink(1), 1.5f);
    EXPECT_EQ(map.getPlayerBlink(0), 0.25f);
    EXPECT_EQ(map.getPlayerBlink(1), 0.75f);
    EXPECT_FLOAT_EQ(map.getSonarRotationSpeedByPi(), 2.0f);
    EXPECT_EQ(menu.getRadioTimeoutTime(), 8.0f);
    EXPECT_EQ(menu.getRadioFlashTime(), 2.0f);
    EXPECT_EQ(menu.getPlayerHitFlashTime(), 0.5f);
    // The offset is taken when the menu first initialises, for the host's language only.
    EXPECT_EQ(menu.getMessageYTextOffset(), 0.0f);
    struct LanguageHost : korrin_test::ServerHost {
        std::string language;
        std::string getLanguageStr() const override { return language; }
    } host;
    vosk::qv::IGameServerHost* const previousHost = vosk::qv::gameServerHost;
    vosk::qv::gameServerHost = &host;
    const std::pair<const char*, float> languages[] = {
        {"Japanese", -2.0f}, {"Korean", 4.0f}, {"Chinese", 3.0f}, {"English", 0.0f}, {"chinese", 0.0f}};
    for (const auto& [language, offset] : languages) {
        host.language = language;
        vosk::qv::QvMenu fresh;
        fresh.setChineseYTextOffset(3.0f);
        fresh.setJapaneseYTextOffset(-2.0f);
        fresh.setKoreanYTextOffset(4.0f);
        fresh.init();
        EXPECT_EQ(fresh.getMessageYTextOffset(), offset) << language;
        EXPECT_EQ(fresh.getSingleplayerMenu().getCampaignMenu()->getYTextOffset(), static_cast<int>(offset));
        auto* levels = static_cast<vosk::mosk::QvListBoxData*>(fresh.getMenuSystem()->findNamedObject("Host/Create/LevelsList"));
        EXPECT_EQ(levels->getYTextOffset(), offset);
        // A later init keeps the first language's offset.
        host.language = "Chinese";
        fresh.init();
        EXPECT_EQ(fresh.getMessageYTextOffset(), offset) << language;
    }
    vosk::qv::gameServerHost = previousHost;
}

// The texts of the message rows that hold one, as "row:text", in row order.
std::string messageRows(const vosk::qv::QvMenu& menu) {
    vosk::qv::QvMenu& m = const_cast<vosk::qv::QvMenu&>(menu);
    std::string rows;
    for (int r = 0; r < m.getChatMessages()->getNumberOfRows(); ++r)
        if (!m.getChatMessages()->getWCellData(1, r).empty())
            rows += std::to_string(r) + ":" +
                    vosk::qv::QvMenu::wideStringToString(m.getChatMessages()->getWCellData(1, r)) + " ";
    return rows;
}

// Debug.debugOutputMessage puts a line of type 0 into the list of its kind; other kinds add
// nothing. A dedicated server keeps no server message.
TEST(GameLayerCommands, DebugLinesReachTheirMessageLists) {
    MenuWorld world;
    world.setup.mDedicated = false;
    vosk::qv::QvMenu& menu = world.menu();
    for (const char* line : {"debug.debugOutputMessage Chat 1", "debug.debugOutputMessage Info 2",
                             "debug.debugOutputMessage Radio 3", "debug.debugOutputMessage Kill 4",
                             "debug.debugOutputMessage None 0", "debug.debugOutputMessage None 5",
                             "debug.debugOutputMessage None -1"})
        EXPECT_EQ(typeLine(line).answer, "") << line;
    EXPECT_EQ(messageRows(menu), "0:Kill 4:Info 7:Chat 8:Radio ");

    world.setup.mDedicated = true;
    typeLine("debug.outputServerMessage Welcome");
    EXPECT_FALSE(menu.getServerMessageShown());
    EXPECT_EQ(menu.getServerMessage(), "");
    world.setup.mDedicated = false;
    typeLine("debug.outputServerMessage Welcome");
    EXPECT_TRUE(menu.getServerMessageShown());
    EXPECT_EQ(menu.getServerMessage(), "Welcome");
    // Its time-out writes it to the console, also when it is empty.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(menu.timeOutServerMessage());
    EXPECT_TRUE(menu.timeOutServerMessage());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nWelcome\n\n\n");
    EXPECT_FALSE(menu.getServerMessageShown());
}

// The message lists as lines come, go and time out, with the program not running as a dedicated
// server: each step's console record and warnings, the rows that hold a line afterwards, and the
// lists' start rows and row Y values.
TEST(GameLayerCommands, MessageListsPlacePushOutAndTimeOutTheirLines) {
    using vosk::qv::QvMenu;
    MenuWorld world;
    world.setup.mDedicated = false;
    korrin_test::PlayerRecord ann(0);
    ann.setName("Ann");
    world.players.players = {&ann};
    QvMenu& menu = world.menu();
    menu.setTicketFlags("axis_flag", "allied_flag");
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string printed;
        const char* rows;
        std::vector<int> startRows;  // kill, game info, chat
        std::vector<int> rowY;
    };
    const std::string tooHigh = "Error: Value to high! Total number of lines may not be higher than: 12\n";
    const auto kill = [&](const char16_t* text) { menu.outputKillMessage(text, 1); };
    const Step steps[] = {
        {"default layout", [] {}, "", "", {0, 4, 7}, {17, 73, 115}},
        {"three kill lines", [&] { kill(u"K1"), kill(u"K2"), kill(u"K3"); }, "", "0:K1 1:K2 2:K3 ", {0, 4, 7}, {}},
        {"a fourth kill line pushes the oldest out", [&] { kill(u"K4"); }, "K1\n", "0:K2 1:K3 2:K4 ", {}, {}},
        {"game info and chat below",
         [&] {
             menu.outputGameInfoMessage(u"G1", 2);
             menu.outputChatMessage(u"C1", nullptr, 2);
             menu.outputRadioMessage(u"R1", 0);
         },
         "", "0:K2 1:K3 2:K4 4:G1 7:C1 8:R1 ", {}, {}},
        {"team 3 is type 5: a warning, and the line counts empty",
         [&] { menu.outputChatMessage(u"C2", nullptr, 3); },
         "STREAM_WARNING: ERROR: Trying to output unknown messagetype: 5\n", "0:K2 1:K3 2:K4 4:G1 7:C1 8:R1 ", {},
         {}},
        {"an ignored sender's line is dropped",
         [&] {
             menu.addToIgnoreList(0);
             menu.outputChatMessage(u"Ignored", &ann, 1);
             menu.outputChatMessage(u"C3", nullptr, 1);
         },
         "", "0:K2 1:K3 2:K4 4:G1 7:C1 8:R1 10:C3 ", {}, {}},
        {"6/3/3 is taken: the lines go to the console in row order", [&] { menu.setChatHistory(6, 3, 3); },
         "K2\nK3\nK4\nG1\nC1\nR1\nC3\n", "", {0, 4, 8}, {17, 73, 129}},
        {"6/3/4 is refused", [&] { menu.setChatHistory(6, 3, 4); }, tooHigh, "", {0, 4, 8}, {}},
        {"kill size 5 moves the lists below", [&] { menu.setChatHistory(4, 2, 3), menu.setKillMessageSize(5); }, "",
         "", {0, 6, 9}, {17, 101, 143}},
        {"10 s without a new line times the oldest out",
         [&] { kill(u"T1"), kill(u"T2"), menu.updateMessages(6.0f), menu.updateMessages(4.0f); }, "",
         "0:T1 1:T2 ", {}, {}},
        {"and one more each further 10 s",
         [&] { menu.updateMessages(0.5f), menu.updateMessages(10.5f); }, "T1\nT2\n", "", {}, {}},
        {"the old style puts every line into rows 0 on",
         [&] {
             menu.setOldChatListStyle(true);
             kill(u"K5");
             menu.outputGameInfoMessage(u"G5", 0);
             menu.outputChatMessage(u"C5", nullptr, 1);
         },
         "Switching to old chatlist style!\n", "0:K5 1:G5 2:C5 ", {}, {}},
    };
    for (const Step& step : steps) {
        testing::internal::CaptureStdout();
        step.act();
        vosk::zarn::Debug::flushPending();
        std::string printed = printedLines(testing::internal::GetCapturedStdout() + channels.str());
        channels.str("");
        EXPECT_EQ(printed, step.printed) << step.what;
        EXPECT_EQ(messageRows(menu), step.rows) << step.what;
        const QvMenu::MessageArea lists[] = {QvMenu::MAKill, QvMenu::MAGameInfo, QvMenu::MAChat};
        for (size_t i = 0; i < step.startRows.size(); ++i) EXPECT_EQ(menu.getStartRow(lists[i]), step.startRows[i]);
        for (size_t i = 0; i < step.rowY.size(); ++i) EXPECT_EQ(menu.getRowY(lists[i]), step.rowY[i]) << step.what;
    }
    vosk::zarn::setChannelStream(nullptr);
    EXPECT_EQ(menu.getLineCount(QvMenu::MAKill), 3);
    EXPECT_EQ(menu.getRowHeight(QvMenu::MAKill), 42);
    // The look of a line: an Axis chat line's picture and its colour.
    const vosk::mosk::QvListBoxData& rows = *menu.getChatMessages();
    const vosk::mosk::QvListBoxData::CellData* picture = cellOf(rows, 0, 2);
    const vosk::mosk::QvListBoxData::CellData* text = cellOf(rows, 1, 2);
    ASSERT_TRUE(picture != nullptr && text != nullptr);
    EXPECT_TRUE(picture->isPicture);
    EXPECT_EQ(picture->picture,
              vosk::mosk::QvListBoxData::getPictureHandle(menu.getMenuSystem(), "axis_flag"));
    EXPECT_EQ(std::vector<float>({picture->pictureWidth, picture->pictureHeight, picture->pictureXOffset, picture->pictureYOffset}),
              std::vector<float>({16, 16, 0, 11}));
    EXPECT_EQ(colourOf(rows, 1, 2), (CellColour{0.644531f, 0.101563f, 0.101563f, 1}));
    EXPECT_FALSE(cellOf(rows, 0, 1)->isPicture);
    EXPECT_EQ(colourOf(rows, 1, 1), (CellColour{0.332031f, 0.402344f, 0.0f, 1}));
    EXPECT_EQ(rows.getNumberOfCols(), 2);
    vosk::mosk::QvListBoxData& columns = *menu.getChatMessages();
    columns.setActiveCol(1);
    EXPECT_EQ(columns.getMaxStringWidth(), 600);
    EXPECT_EQ(rows.getNrOfCahcheLines(), 8);
}

// A dedicated server places no line, whatever the output, and sets the HUD up once.
TEST(GameLayerCommands, ADedicatedServerPlacesNoLineButSetsTheHudUpOnce) {
    vosk::qv::Setup setup;
    ASSERT_TRUE(setup.mDedicated);
    korrin_test::RecordingMenu menu;
    menu.outputKillMessage(u"K", 1);
    menu.outputGameInfoMessage(u"G", 2);
    menu.outputChatMessage(u"C", nullptr, 1);
    menu.outputRadioMessage(u"R", 2);
    menu.debugOutputMessage("D", 1);
    EXPECT_EQ(messageRows(menu), "");
    for (auto list : {vosk::qv::QvMenu::MAChat, vosk::qv::QvMenu::MAGameInfo, vosk::qv::QvMenu::MAKill})
        EXPECT_EQ(menu.getLineCount(list), 0);
    EXPECT_EQ(menu.hudSetUps, 1);
    EXPECT_TRUE(menu.getHudInitialised());
}

// The one-line texts and the countdowns as the client pages read them. A clear of an empty text
// changes nothing; the server message and the local kill message wait for a program that is no
// dedicated server, the pause text for a pause asked for with its message; a camera timer that
// reaches 0 leaves the scout view.
TEST(GameLayerCommands, NoticeTextsAndCountdowns) {
    using vosk::qv::QvMenu;
    MenuWorld world;
    QvMenu& menu = world.menu();
    RecordingServerGame server;
    vosk::qv::game = &server;
    const auto notice = [&](QvMenu::Notice n) {
        const QvMenu::NoticeText& t = menu.getNotice(n);
        return std::string(t.shown ? "shown:" : "hidden:") + QvMenu::wideStringToString(t.text);
    };
    const auto serverText = [&] { return std::string(menu.getServerMessageShown() ? "shown:" : "hidden:") + menu.getServerMessage(); };
    const auto killText = [&] {
        return std::string(menu.getLocalKillMessageShown() ? "shown:" : "hidden:") +
               QvMenu::wideStringToString(menu.getLocalKillMessage());
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<std::string()> read;
        const char* shows;
    };
    const Step steps[] = {
        {"status", [&] { menu.outputStatusMessage(u"Loading"); }, [&] { return notice(QvMenu::NStatus); }, "shown:Loading"},
        {"status cleared", [&] { menu.clearStatusMessage(); }, [&] { return notice(QvMenu::NStatus); }, "hidden:"},
        {"disconnect", [&] { menu.outputDisconnectMessage(u"Lost"); }, [&] { return notice(QvMenu::NDisconnect); },
         "shown:Lost"},
        {"an empty disconnect text is not cleared: it stays shown",
         [&] { menu.outputDisconnectMessage(u""), menu.clearDisconnectMessage(); },
         [&] { return notice(QvMenu::NDisconnect); }, "shown:"},
        {"pause without its message", [&] { world.setup.mPauseValue = false, menu.outputPauseMessage(); },
         [&] { return notice(QvMenu::NPause); }, "hidden:"},
        {"pause with its message", [&] { world.setup.mPauseValue = true, menu.outputPauseMessage(); },
         [&] { return notice(QvMenu::NPause); }, "shown:GAME_PAUSE"},
        {"dedicated: no server message", [&] { menu.outputServerMessage("Hi"); }, serverText, "hidden:"},
        {"dedicated: no kill message", [&] { menu.outputLocalKillMessage(u"You killed"); }, killText, "hidden:"},
        {"server message", [&] { world.setup.mDedicated = false, menu.outputServerMessage("Hi"); }, serverText,
         "shown:Hi"},
        {"kill message", [&] { menu.outputLocalKillMessage(u"You killed"); }, killText, "shown:You killed"},
        {"dedicated again: the kill message stays", [&] { world.setup.mDedicated = true, menu.clearLocalKillMessage(); },
         killText, "shown:You killed"},
        {"kill message cleared", [&] { world.setup.mDedicated = false, menu.clearLocalKillMessage(); }, killText,
         "hidden:"},
        {"timer", [&] { menu.setTimer(u"Round", 30), menu.updateTimer(29); },
         [&] { return std::to_string(menu.getCountdown(QvMenu::CTimer).value) + ":" +
                      QvMenu::wideStringToString(menu.getCountdown(QvMenu::CTimer).text); },
         "29:Round"},
        {"outside", [&] { menu.setOutsideText(u"Back", 10), menu.updateOutsideTime(9); },
         [&] { return std::to_string(menu.getCountdown(QvMenu::COutside).value); }, "9"},
        {"camera at 5 only stores it", [&] { menu.setCameraTimer(u"Cam", 6), menu.updateCameraTimer(5); },
         [&] { return std::to_string(menu.getCountdown(QvMenu::CCamera).value) + server.log; }, "5"},
        {"camera at 0 leaves the scout view", [&] { menu.updateCameraTimer(0); },
         [&] { return std::to_string(menu.getCountdown(QvMenu::CCamera).value) + server.log; },
         "0toggleScoutCamera(4294967295)"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(step.read(), step.shows) << step.what;
    }
    // The pause toggle of the set-up shows the text with the pause and clears it after.
    menu.clearPauseMessage();
    server.setGameStatus(vosk::qv::GSPlaying);
    world.setup.toggleGamePause(true);
    world.setup.toggleGamePause(true);
    EXPECT_EQ(notice(QvMenu::NPause), "shown:GAME_PAUSE");
    world.setup.toggleGamePause(false);
    world.setup.toggleGamePause(false);
    EXPECT_EQ(notice(QvMenu::NPause), "hidden:");
    vosk::qv::game = nullptr;
}

// The ignore list (newest first) and the buddy list (in the order added) follow the players: a bot, an unknown id,
// a repeat, a player who leaves and a new player with the same id.
TEST(GameLayerCommands, IgnoreAndBuddyListsFollowThePlayers) {
    MenuWorld world;
    korrin_test::PlayerRecord ann(0), bot(3), cid(5), dan(0);
    ann.setName("Ann");
    bot.setName("Bot");
    bot.setIsAIPlayer(true);
    cid.setName("Cid");
    dan.setName("Dan");
    world.players.players = {&ann, &bot, &cid};
    struct Step {
        const char* line;
        std::string printed;
        std::string answer;
    };
    const Step before[] = {
        {"chat.addToIgnoreList 77", "Error: Could not locate player: 77\n", ""},
        {"chat.addToIgnoreList 0", "", ""},
        {"chat.addToIgnoreList 0", "Error: Player is already ignored!\n", ""},
        {"chat.addToIgnoreList 3", "", ""},
        {"chat.ignoreList", "", "id: 3 name: Bot\nid: 0 name: Ann\n"},
        {"chat.removeFromIgnoreList 3", "", ""},
        {"chat.removeFromIgnoreList 9", "", ""},
        {"game.addPlayerToBuddyList 3", "", ""},
        {"game.addPlayerToBuddyList 77", "", ""},
        {"game.addPlayerToBuddyList 0", "Adding Ann (0) to buddylist\n", ""},
        {"game.addPlayerToBuddyList 0", "", ""},
        {"game.addPlayerToBuddyList 5", "Adding Cid (5) to buddylist\n", ""},
        {"game.buddyList", "", "id: 0 name: Ann\nid: 5 name: Cid\n"},
    };
    const auto run = [](const auto& steps) {
        for (const Step& step : steps) {
            const Typed t = typeLine(step.line);
            EXPECT_EQ(t.printed, step.printed) << step.line;
            EXPECT_EQ(t.answer, step.answer) << step.line;
        }
    };
    run(before);
    EXPECT_TRUE(world.menu().isInIgnoreList(0));
    EXPECT_TRUE(world.menu().getMapNode()->isInBuddyList(0));

    // Ann leaves: both lists drop her when they are listed; Dan then gets her id.
    world.players.players = {&bot, &cid};
    EXPECT_EQ(typeLine("chat.ignoreList").answer, "");
    EXPECT_EQ(typeLine("game.buddyList").answer, "id: 5 name: Cid\n");
    EXPECT_FALSE(world.menu().isInIgnoreList(0));
    EXPECT_FALSE(world.menu().getMapNode()->isInBuddyList(0));
    world.players.players = {&bot, &cid, &dan};
    const Step after[] = {
        {"chat.addToIgnoreList 0", "", ""},
        {"chat.ignoreList", "", "id: 0 name: Dan\n"},
        {"game.addPlayerToBuddyList 0", "Adding Dan (0) to buddylist\n", ""},
        {"game.removePlayerFromBuddyList 5", "", ""},
        {"game.removePlayerFromBuddyList 5", "", ""},
        {"game.buddyList", "", "id: 0 name: Dan\n"},
    };
    run(after);
}

// Game.sayAll: the game server says the line as an ordinary chat line in the server's name, or
// the local human player's; a game client says it and shows it in the own chat list unless the
// own id is ignored. Nothing while the loading text shows, nothing for an empty text.
TEST(GameLayerCommands, SayAllGoesThroughTheRunningGame) {
    MenuWorld world;
    korrin_test::PlayerRecord ann(4);
    ann.setName("Ann");
    world.players.players = {&ann};
    vosk::qv::QvMenu& menu = world.menu();
    {
        RecordingServerGame server;
        vosk::qv::game = &server;
        EXPECT_EQ(typeLine("game.sayAll \"Hello all\"").answer, "");
        EXPECT_EQ(menu.getChatLine(), "Hello");
        menu.sayAll("");
        menu.setShowLoadingText(true);
        typeLine("game.sayAll Later");
        menu.setShowLoadingText(false);
        world.players.localHuman = &ann;
        typeLine("game.sayAll Mine");
        EXPECT_EQ(server.log, "say(-1,Hello,0,0)say(4,Mine,0,0)");
        vosk::qv::game = nullptr;
    }
    {
        // The echo is a line of the chat list (a client is no dedicated server).
        world.setup.mDedicated = false;
        RecordingClientGame client;
        vosk::qv::game = &client;
        typeLine("game.sayAll hi");
        menu.addToIgnoreList(4);
        typeLine("game.sayAll quiet");
        EXPECT_EQ(client.log, "sayAll(hi)sayAll(quiet)");
        EXPECT_EQ(messageRows(menu), "7:Ann: hi ");
        vosk::qv::game = nullptr;
    }
}

// Saying the chat box's text to everybody or to the own team on a game client (the game client's
// call and the echo line with its type) and on a game server (the game server's call only).
TEST(GameLayerCommands, ChatSaysTheChatBoxTextAndEchoesTheOwnLine) {
    using vosk::qv::QvMenu;
    MenuWorld world;
    world.setup.mDedicated = false;
    korrin_test::PlayerRecord bob(4);
    bob.setName("Bob");
    world.players.players = {&bob};
    QvMenu& menu = world.menu();
    const std::string longText(300, 'x');
    struct Case {
        const char* what;
        bool client;
        int localTeam;  // -1: no local player
        bool ownIdIgnored;
        bool team;  // sayTeam, else sayAll
        std::string box;
        std::string sent;
        std::string echo;  // the chat list's line, "" for none
        QvMenu::MessageKind type;
    };
    const Case cases[] = {
        {"say to all on a client", true, 1, false, false, "hi", "sayAll(hi)", "Bob: hi", QvMenu::MKAxisChat},
        {"say to the team on a client", true, 2, false, true, "go", "sayTeam(go)", "Bob [TEAM_CHAT_ALLIES]: go",
         QvMenu::MKAlliedChat},
        {"an Axis team line", true, 1, false, true, "up", "sayTeam(up)", "Bob [TEAM_CHAT_AXIS]: up",
         QvMenu::MKAxisChat},
        {"a player of no side", true, 0, false, true, "hm", "sayTeam(hm)", "Bob: hm", QvMenu::MKNormalChat},
        {"the own id ignored: said, not echoed", true, 2, true, false, "quiet", "sayAll(quiet)", "",
         QvMenu::MKNormalChat},
        {"the first 255 characters", true, 2, false, false, longText, "sayAll(" + longText.substr(0, 255) + ")",
         "Bob: " + longText.substr(0, 255), QvMenu::MKAlliedChat},
        {"an empty box says nothing", true, 2, false, false, "", "", "", QvMenu::MKNormalChat},
        {"the server says to all for itself", false, -1, false, false, "hello", "say(-1,hello,0,0)", "",
         QvMenu::MKNormalChat},
        {"a server without a local player says nothing to a team", false, -1, false, true, "hello", "", "",
         QvMenu::MKNormalChat},
        {"a server's local player to his team", false, 2, false, true, "go", "say(4,go,1,0)", "",
         QvMenu::MKNormalChat},
    };
    for (const Case& c : cases) {
        RecordingClientGame client;
        RecordingServerGame server;
        vosk::qv::game = c.client ? static_cast<vosk::qv::IGame*>(&client) : &server;
        world.players.localHuman = c.localTeam >= 0 ? &bob : nullptr;
        bob.setTeam(c.localTeam < 0 ? 0 : c.localTeam);
        menu.removeFromIgnoreList(4);
        if (c.ownIdIgnored) menu.addToIgnoreList(4);
        menu.clearMessages();
        menu.setChatBox(c.box);
        EXPECT_TRUE(c.team ? menu.sayTeam() : menu.sayAll()) << c.what;
        EXPECT_EQ(c.client ? client.log : server.log, c.sent) << c.what;
        EXPECT_EQ(messageRows(menu), c.echo.empty() ? "" : "7:" + c.echo + " ") << c.what;
        if (!c.echo.empty()) {
            const vosk::zarn::Vec3& colour = menu.getMessageColor(c.type);
            EXPECT_EQ(colourOf(*menu.getChatMessages(), 1, 7),
                      (CellColour{colour.x, colour.y, colour.z, 1}))
                << c.what;
        }
        vosk::qv::game = nullptr;
    }

    // The boxes: opening one locks its field and closes the other, the set-up's chat-active flag
    // follows; keys go to the say-all field while it is open, else to the say-team field, and a
    // field takes them only while locked. The fields are those a menu file binds to the edit data.
    vosk::mosk::System& system = *menu.getMenuSystem();
    vosk::mosk::StringData allText, teamText;
    vosk::mosk::QvEditNode all, team;
    all.m_line.text = &allText;
    team.m_line.text = &teamText;
    menu.getSayAllData().bind(&all);
    menu.getSayTeamData().bind(&team);
    const auto texts = [&] {
        char one[16], other[16];
        allText.stringCopy(system, one, sizeof one);
        teamText.stringCopy(system, other, sizeof other);
        return std::string(one) + "|" + other;
    };
    const auto typed = [&](unsigned char c) {
        menu.handleChatKeyInput(c);
        vosk::mosk::Mode mode;
        vosk::mosk::Rectangle rectangle(0, 0, 200, 20);
        for (vosk::mosk::QvEditNode* field : {&all, &team}) field->onUpdate(system, mode, rectangle, 0.1f);
        return texts();
    };
    EXPECT_EQ(typed('a'), "|");  // the say-team field is not locked yet
    menu.enableSayAllChatBox();
    EXPECT_TRUE(world.setup.mChatActive);
    EXPECT_TRUE(all.hasFocus());
    EXPECT_EQ(typed('b'), "b|");
    menu.enableSayTeamChatBox();
    EXPECT_FALSE(menu.isSayAllBoxOpen());
    EXPECT_EQ(typed('c'), "b|c");
    menu.setChatBox("typed");
    EXPECT_TRUE(menu.disableChatBox());
    EXPECT_FALSE(world.setup.mChatActive || menu.isSayAllBoxOpen() || menu.isSayTeamBoxOpen());
    EXPECT_EQ(menu.getChatBox(), "");
    EXPECT_EQ(texts(), "|");
    EXPECT_FALSE(all.hasFocus() || team.hasFocus());
    EXPECT_EQ(system.focusLockCount(), 0);  // locking touches no count
    menu.setShowLoadingText(true);
    menu.enableSayTeamChatBox();
    EXPECT_FALSE(menu.isSayTeamBoxOpen());
    menu.setShowLoadingText(false);
}

TEST(GameLayerCommands, AccessMasksAndActiveMethodsInTheRunningProgram) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // The first frame sorts the culler of the level's static objects and reports it; the report is
    // printed with the next output. Lines are echoed until one comes out after the report, so that
    // the report lands before the answers below whether the first frame ran before a line or after.
    bool flushed = false;
    for (int i = 0; i < 100 && !flushed; ++i) {
        const std::string mark = "frame_report_flushed_" + std::to_string(i) + "\n";
        server.send("echo " + mark);
        ASSERT_TRUE(server.waitForOutput(mark)) << server.out();
        const std::string out = server.out();
        const size_t report = out.find("After  balanceTree weight:");
        flushed = report != std::string::npos && report < out.find(mark);
        if (!flushed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(flushed) << server.out();

    // Registration order: the game server's settings list serverScoreLimit before serverInternet;
    // the console's three full-access settings come before its end-user ones. The template base
    // module's free-camera switch and then the networkable module's "game" command follow the game
    // layer's and the menu module's 95, each active while its target (HUD, level catalogue, page
    // manager and its pages) exists: on the server all of them.
    const std::string menuCommands = korrin_test::menuCommandNameLines();
    EXPECT_EQ(ask(server, "Console.getActiveMethods game"),
              "\n" + lines(activeOnServer("game")) + menuCommands + "EnableFreeCamera\nglobalPredictionMode\n\n");
    // The other objects: other modules add commands under some of these names; of the game
    // layer's, exactly those on the server's objects are active, in order.
    for (const char* object : {"debug", "playerStats", "chat", "admin", "console", "sound", "player"})
        EXPECT_EQ(lines(gameLayerLines(ask(server, std::string("Console.getActiveMethods ") + object), object)),
                  lines(activeOnServer(object)))
            << object;

    // The sample's map list, and the bot names its tiny level gives each team: paired by position
    // while random names are off; a team without names gets one of the Player series.
    EXPECT_EQ(ask(server, "game.listMaps"), "\nMap:0 Tiny\nMap:1 Outpost\n\n");
    const std::string north = ask(server, "game.getRandomNameForTeam 1");
    EXPECT_TRUE(north == "\nAldo North\n" || north == "\nBruno Hill\n" || north == "\nCarl Ridge\n") << north;
    EXPECT_EQ(ask(server, "game.getRandomNameForTeam 3"), "\nPlayer\n");

    // The look of the chat list as the menu keeps it.
    const std::pair<const char*, const char*> looks[] = {
        {"game.axisChatColor", "0.644531/0.101563/0.101563"},
        {"game.alliedChatColor", "0/0.292969/0.59375"},
        {"game.normalChatColor", "0.332031/0.402344/0"},
        {"game.chatSrcBlendFunc", "SRC_ALPHA"},
        {"game.chatDstBlendFunc", "ONE_MINUS_SRC_ALPHA"},
        {"game.chatSrcBlendFunc one", ""},
        {"game.chatSrcBlendFunc", "ONE"},
        {"game.chatDstBlendFunc add", ""},
        {"game.chatDstBlendFunc", ""},
        {"game.chatOutline", "1"},
        {"game.chatOutline 0", ""},
        {"game.chatOutline", "0"},
        {"game.axisRadioColor 1/0.5/0", ""},
        {"game.axisRadioColor", "1/0.5/0"},
    };
    for (const auto& [line, answer] : looks) EXPECT_EQ(ask(server, line), "\n" + std::string(answer) + "\n") << line;
    // The sample's name-tag distance (50) limits Setup's 75 from the host start on; a new maximum
    // applies at once, and a larger distance stays within it.
    const auto nameTags = [&] {
        const size_t before = server.out().size();
        ask(server, "game.getNameTagDistance");
        size_t at = std::string::npos;
        for (int i = 0; i < 100 && (at = server.out().find("getNameTagDistance : ", before)) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string printed = server.out();
        return at == std::string::npos ? std::string() : printed.substr(at, printed.find('\n', at) - at);
    };
    EXPECT_EQ(nameTags(), "getNameTagDistance : 50 : 300");
    ask(server, "game.setMaxNameTagDistance 20 100");
    EXPECT_EQ(nameTags(), "getNameTagDistance : 20 : 100");
    ask(server, "game.setNameTagDistance 500 500");
    EXPECT_EQ(nameTags(), "getNameTagDistance : 20 : 100");
    // A dedicated server places no debug line, so a new line count has none to clear and print;
    // the aids of a game client answer nothing and change nothing on the server. The run's first
    // line output (this one, unless the game gave one before) sets the HUD up, once: the team
    // skins, team 2's first.
    const std::string skins =
        "\nSTREAM_DEBUG: getTeamSkin - returning: SouthUniform\nSTREAM_DEBUG: getTeamSkin - returning: NorthUniform";
    std::string first = ask(server, "debug.debugOutputMessage Hello 1");
    if (first.rfind(skins, 0) == 0) first.erase(0, skins.size());
    EXPECT_EQ(first, "\n\n");
    EXPECT_EQ(ask(server, "debug.debugOutputMessage x 2"), "\n\n");
    EXPECT_EQ(ask(server, "debug.debugOutputMessage x 2"), "\n\n");
    EXPECT_EQ(korrin_test::occurrences(server.out(), skins), 1) << server.out();
    EXPECT_EQ(korrin_test::occurrences(server.out(), "getTeamSkin - returning: "), 2) << server.out();
    // A chat setting saves the general options while the game runs: the save's debug lines only,
    // one save (the reload's chat lines inside it save nothing more).
    for (const char* line : {"chat.chatMessageSize 5", "chat.chatMessageSize 4"}) {
        const std::string answer = ask(server, line);
        EXPECT_EQ(answer.rfind("\nSTREAM_DEBUG: saveGeneralOptions\n", 0), 0u) << line << answer;
        EXPECT_EQ(korrin_test::occurrences(answer, "saveGeneralOptions"), 1) << line << answer;
        EXPECT_EQ(korrin_test::occurrences(answer, "\nSTREAM_"), korrin_test::occurrences(answer, "\nSTREAM_DEBUG: "))
            << line << answer;
    }
    for (const char* line : {"debug.outputServerMessage x", "game.debugShowFullSoldier 1", "game.debriefing 1",
                             "game.playGamePlaySoundDebug 2", "debug.speak 9 hi there"})
        EXPECT_EQ(ask(server, line), "\n\n") << line;
    // The menu's statistics record and filters take their lines on the server too.
    EXPECT_EQ(ask(server, "playerStats.setKills 5"), "\n\n");
    EXPECT_EQ(ask(server, "playerStats.setVehicleDestroyed Jeep 2"), "\n\n");
    EXPECT_EQ(ask(server, "playerStats.setVehicleDestroyed Jeep"),
              "\nToo few arguments, the min no of arguments is 2!\n");
    EXPECT_EQ(ask(server, "game.setServerFilter Alpha"), "\n\n");

    // As an end user: the two end-user (and access 4) settings answer, full-access ones do not.
    EXPECT_EQ(ask(server, "Console.access 1"), "\n\n");
    EXPECT_EQ(ask(server, "game.viewDistance"), "\n200\n");  // the level's
    EXPECT_EQ(ask(server, "game.viewDistance 2.5"), "\n\n");
    EXPECT_EQ(ask(server, "game.viewDistance"), "\n2.5\n");
    EXPECT_EQ(ask(server, "game.debugCallbackDisabled"), "\n0\n");
    EXPECT_EQ(ask(server, "console.debugOutputOnlyToFile"), "\nUnauthorised method!\n");
    EXPECT_EQ(ask(server, "chat.chatInfo"),
              "\nnumber of lines used: 9\nchat message history size: 4\ngameInfo message history size: 2\n"
              "kill message history size: 3\n\n");
    EXPECT_EQ(ask(server, "game.buddyList"), "\n\n");
    EXPECT_EQ(ask(server, "game.sayAll x"), "\n\n");
    EXPECT_EQ(ask(server, "game.serverName"), "\nUnauthorised method!\n");
    EXPECT_EQ(ask(server, "game.chatOutline"), "\nUnauthorised method!\n");
    EXPECT_EQ(ask(server, "debug.debugOutputMessage x 1"), "\n\n");
    EXPECT_EQ(ask(server, "playerStats.setKills 5"), "\nUnauthorised method!\n");
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}
