#pragma once
// What the game layer command cases share (GameLayer*Test.cpp): the games that record what the commands
// reach, the menu world, and the readers of a command's descriptor, answer and printed lines.
#include <gtest/gtest.h>

#include <functional>

#include <strings.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/NullGameServer.h"
#include "support/TestServerHost.h"
#include "support/TextCount.h"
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
#include "support/CommandDescriptor.h"
#include "support/MenuCommandTable.h"
#include "support/ConsoleLine.h"
#include "GoldenCommands.h"
#include "support/RecordingMenu.h"
#include "ServerProcess.h"
#include "support/TestGame.h"
#include "support/TestPaths.h"
#include "support/TestPlayerRecord.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "support/ListRows.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvEditNode.h"
#include "menuframework/Data.h"
#include "menuframework/Mode.h"
#include "menuframework/System.h"

using korrin::test::BackgroundServer;
using korrin::test::ServerProcess;

namespace game_layer_commands_test {

using korrin_test::CellColour;
using korrin_test::cellCount;
using korrin_test::cellOf;
using korrin_test::colourOf;

using korrin_test::GoldenCommand;
using korrin_test::goldenCommands;

// A binding's descriptor in the golden list's form.
inline std::string descriptorOf(vosk::zarn::ConsoleObject* b) { return korrin_test::commandDescriptor(b); }

// The commands of the object (either spelling) that the dedicated server keeps active, in
// registration order: those on Setup, its menu and the menu's map node, the game server and its
// interfaces, the network manager, the render view, and the class-name ones.
inline std::vector<std::string> activeOnServer(const std::string& object) {
    std::vector<std::string> methods;
    for (const GoldenCommand& c : goldenCommands())
        if (strcasecmp(c.object.c_str(), object.c_str()) == 0 && korrin_test::activeOnServer(c))
            methods.push_back(c.method);
    return methods;
}

// The lines of an answer that name a command of the game layer's object.
inline std::vector<std::string> gameLayerLines(const std::string& answer, const std::string& object) {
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

inline std::string pos(const vosk::zarn::BaseVec3f& v) {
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
        log += "createAIPlayer(" + name + "," + std::to_string(team) + "," + std::to_string(int(kit)) + "," + pos(at) +
               ")";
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
    bool kickPlayer(int id) override {
        log += "kickPlayer(" + std::to_string(id) + ")";
        return true;
    }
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
inline vosk::zarn::ConsoleObject* commandOf(const std::string& object, const std::string& method, int maxArgs) {
    for (vosk::zarn::ConsoleObject* b : vosk::qv::gameLayerCommands())
        if (strcasecmp(b->getObjectName(), object.c_str()) == 0 && method == b->getFunctionName() &&
            b->getMaxNoArgs() == maxArgs)
            return b;
    return nullptr;
}

inline std::string lines(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += n + "\n";
    return text;
}

// Sends one line to the running program and returns what it printed for it.
inline std::string ask(BackgroundServer& server, const std::string& line) {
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
inline std::string printedLines(const std::string& captured) {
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
inline Typed typeLine(const std::string& line) {
    testing::internal::CaptureStdout();
    Typed t;
    t.answer = korrin_test::runLine(line);
    t.printed = printedLines(testing::internal::GetCapturedStdout());
    return t;
}

}  // namespace game_layer_commands_test

using namespace game_layer_commands_test;
