// The AI's command list: every record in registration order against the golden list, and each
// record active exactly while the target its activity names exists.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/IAIMain.h"
#include "AI/IBotManager.h"
#include "AI/IBotManagerModifier.h"
#include "AI/BotServices.h"
#include "AI/Module/AIConsole.h"
#include "AI/Module/AILODManager.h"
#include "AI/Module/AIModule.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/AITemplateManagers.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/SmartFunctionContainer.h"
#include "AI/Module/StrategyManager.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIScripting/IAIScriptManager.h"
#include "AIScripting/Script/ScriptCommands.h"
#include "AIScripting/Script/ScriptFlows.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "REZudizUruruz/GameServer.h"
#include "CommandDescriptor.h"
#include "ConsoleLine.h"
#include "TestPaths.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::qv::ai;

namespace {

struct AIGoldenCommand {
    std::string descriptor;
    // "always": active even after AI.kill; "startup": from start-up until AI.kill; "later": once
    // something made later exists (the AI main object, an active element, a manager).
    std::string activity;
};

std::vector<AIGoldenCommand> readAIGoldenCommands() {
    std::ifstream in(std::string(korrin_test::sourceDir()) + "/tests/AI/data/AICommands.txt");
    std::vector<AIGoldenCommand> commands;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t lastBlank = line.rfind(' ');
        commands.push_back({line.substr(0, lastBlank), line.substr(lastBlank + 1)});
    }
    return commands;
}

struct AICommandList : ::testing::Test {
    AICommandList() { module->init(); }
    ~AICommandList() override {
        module->close();
        module->release();
        vosk::qv::ai::Module::kill();
    }
    vosk::qv::ai::Module* module = new vosk::qv::ai::Module();
};

TEST_F(AICommandList, EveryRecordInRegistrationOrderMatchesTheGoldenList) {
    const std::vector<AIGoldenCommand> golden = readAIGoldenCommands();
    ASSERT_FALSE(golden.empty()) << "golden list not found";
    const auto& all = vosk::qv::ai::aiConsoleObjects();
    size_t i = 0;
    for (vosk::zarn::ConsoleObject* record : all) {
        ASSERT_LT(i, golden.size()) << "more commands than the list, from " << korrin_test::commandDescriptor(record);
        EXPECT_EQ(korrin_test::commandDescriptor(record), golden[i].descriptor) << "line " << i;
        ++i;
    }
    EXPECT_EQ(i, golden.size()) << "fewer commands than the list";

    // The registry receives all of them, in this order.
    auto next = all.begin();
    for (vosk::zarn::ConsoleObject* registered : vosk::zarn::mainConsoleObjects.getConsoleObjects())
        if (next != all.end() && registered == *next) ++next;
    EXPECT_TRUE(next == all.end()) << "not registered in order: " << korrin_test::commandDescriptor(*next);
}

// What each activity word of the list asks to exist, as the console objects' tables say; "service"
// and "settings" of "aiScript" are the scripting service and the settings' modifying side.
using Condition = bool (*)();
template <class Flow>
bool buildingFlow() {
    IAIScriptManager* scripts = IAIScriptManager::m_instance;
    return scripts != nullptr && dynamic_cast<Flow*>(scripts->getActiveStatement()) != nullptr;
}
template <int Kind, int TemplateKind = -1>
bool activePlugIn() {
    AITemplatePlugIn* active =
        AITemplatePlugInManager::m_instance ? AITemplatePlugInManager::m_instance->getActiveTemplatePlugIn() : nullptr;
    return active != nullptr && active->getId() == Kind && (TemplateKind < 0 || active->getTemplateKind() == TemplateKind);
}
const std::map<std::string, Condition>& activityConditions() {
    static const std::map<std::string, Condition> table = {
        {"always", [] { return true; }},
        {"console", [] { return AIConsole::m_instance != nullptr; }},
        {"settings", [] { return IAISettings::instance != nullptr && IAISettingsModifier::instance != nullptr; }},
        {"aiScript settings", [] { return IAISettingsModifier::instance != nullptr; }},
        {"behaviours", [] { return BotBehaviourManager::getInstance() != nullptr; }},
        {"lod", [] { return AILODManager::m_instance != nullptr; }},
        {"manager", [] { return StrategyManager::getInstance() != nullptr; }},
        {"strategy",
         [] { return StrategyManager::getInstance() && StrategyManager::getInstance()->getActiveStrategy(); }},
        {"condition",
         [] { return StrategyManager::getInstance() && StrategyManager::getInstance()->getActiveCondition(); }},
        {"main", [] { return AIConsole::getActiveAIMain() != nullptr; }},
        {"bots", [] { return IBotManager::instance != nullptr; }},
        {"paths", [] { return IAIPathfinding::instance != nullptr && IAIPathfindingSetup::instance != nullptr; }},
        {"queries", [] { return smartFunctionContainer != nullptr; }},
        {"placements", [] { return BotPlacementManager::m_instance != nullptr; }},
        {"service", [] { return AIStrategicObjectManager::getInstance() != nullptr; }},
        {"area",
         [] { return AIStrategicObjectManager::getInstance() && AIStrategicObjectManager::getInstance()->getActiveArea(); }},
        {"zones", [] { return AILandingZoneManager::getInstance() != nullptr; }},
        {"zone", [] { return AILandingZoneManager::getInstance() && AILandingZoneManager::getInstance()->getActiveZone(); }},
        {"templates", [] { return AITemplateManager::m_instance != nullptr; }},
        {"template", [] { return AITemplateManager::m_instance && AITemplateManager::m_instance->getActiveTemplate(); }},
        {"plug-ins", [] { return AITemplatePlugInManager::m_instance != nullptr; }},
        {"Cover", &activePlugIn<AOKCover>},
        {"Physical", &activePlugIn<AOKPhysical>},
        {"Mobile", &activePlugIn<AOKMobile>},
        {"Unit", &activePlugIn<AOKUnit>},
        {"Armament", &activePlugIn<AOKArmament>},
        {"Control", &activePlugIn<AOKControlInfo>},
        {"Control3d", &activePlugIn<AOKControlInfo, 1>},
        {"radio", [] { return AIRadio::m_instance != nullptr; }},
        {"weapons", [] { return WeaponTemplateManager::m_instance != nullptr; }},
        {"weapon",
         [] { return WeaponTemplateManager::m_instance && WeaponTemplateManager::m_instance->getActiveTemplate(); }},
        {"kits", [] { return KitTemplateManager::m_instance != nullptr; }},
        {"kit", [] { return KitTemplateManager::m_instance && KitTemplateManager::m_instance->getActiveTemplate(); }},
        {"cheats", [] { return AIConsole::getSinglePlayerInstance() != nullptr; }},
        {"object", [] { return getActiveObjectAIObjectComponent() != nullptr; }},
        {"aiScript service", [] { return IAIScriptManager::m_instance != nullptr; }},
        {"script", [] { return IAIScriptManager::m_instance && IAIScriptManager::m_instance->getActiveScript(); }},
        {"statement",
         [] { return IAIScriptManager::m_instance && IAIScriptManager::m_instance->getActiveStatement(); }},
        {"command", &buildingFlow<IAIScriptCommand>},
        {"Call", [] { return buildingFlow<SFCallSubroutine>() && IAIScriptManager::m_instance->getActiveScript(); }},
        {"If", &buildingFlow<SFIf>},
        {"When", &buildingFlow<SFWhen>},
        {"While", &buildingFlow<SFWhile>},
        {"Move", &buildingFlow<SCMove>},
    };
    return table;
}
std::string conditionKey(const vosk::zarn::ConsoleObject* record, const std::string& activity) {
    const bool script = std::string(record->getObjectName()) == "aiScript";
    return script && (activity == "service" || activity == "settings") ? "aiScript " + activity : activity;
}

// A placed object carrying an AI object of the active AI template, made the active object.
class PlacedWithAIObject final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::world::IID_IObject) return const_cast<PlacedWithAIObject*>(this);
        return nullptr;
    }
};

// The AI of an AI level on a game server, taken from start-up through the making of every target a
// command of the list needs, then killed and made anew: after each step every record is active
// exactly when its activity's target exists, and each target is seen missing and present.
TEST_F(AICommandList, EachRecordIsActiveExactlyWhileWhatItsActivityNamesExists) {
    const std::vector<AIGoldenCommand> golden = readAIGoldenCommands();
    const auto& all = aiConsoleObjects();
    ASSERT_EQ(all.size(), golden.size());
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    vosk::qv::GameServer server;
    server.setGamePlayMode(vosk::qv::GPM_TDM);
    vosk::qv::game = &server;
    auto* objects = new vosk::zarn::world::ObjectManager();
    vosk::zarn::world::objectManager = objects;
    PlacedWithAIObject placed;

    std::map<std::string, std::set<bool>> seen;
    auto check = [&](const std::string& step) {
        size_t i = 0;
        for (vosk::zarn::ConsoleObject* record : all) {
            const std::string key = conditionKey(record, golden[i++].activity);
            const auto condition = activityConditions().find(key);
            ASSERT_NE(condition, activityConditions().end()) << "no such activity: " << key;
            const bool holds = condition->second();
            seen[key].insert(holds);
            EXPECT_EQ(record->isActive(), holds)
                << step << ": " << korrin_test::commandDescriptor(record) << " " << key;
        }
    };
    auto hideAlone = [&](const std::string& name, auto*&... pointers) {
        const auto kept = std::make_tuple(pointers...);
        ((pointers = nullptr), ...);
        check("without " + name);
        std::tie(pointers...) = kept;
    };
    const struct {
        const char* step;
        std::vector<std::string> lines;
        std::function<void()> action;
    } steps[] = {
        {"start-up", {}, {}},
        {"AI started",
         {"aiSettings.setNVehiclesTypes 2", "aiSettings.setMaxNBots 4", "aiSettings.setNBehaviours 4",
          "aiSettings.setNSides 2", "aiSettings.setWorldMapSize 4096 4096", "AI.init 0"},
         {}},
        {"level of detail", {"aiSettings.createLODManager 100 0.5"}, {}},
        {"strategy", {"aiStrategy.createStrategy Push"}, {}},
        {"condition", {"aiStrategy.createConstantCondition Near Crisp Equal Friendly Carrier 1"}, {}},
        {"area", {"AIStrategicArea.create Hill 0/0 10/10 1"}, {}},
        {"zone", {"AILandingZone.createLandingZone Beach 0/0 5/5 LZXMin"}, {}},
        {"template", {"AITemplate.create Box"}, {}},
        {"cover", {"AITemplatePlugIn.create Cover BoxCover"}, {}},
        {"physical", {"AITemplatePlugIn.create Physical BoxPhysical"}, {}},
        {"mobile", {"AITemplatePlugIn.create Mobile BoxMobile"}, {}},
        {"unit", {"AITemplatePlugIn.create Unit BoxUnit"}, {}},
        {"armament", {"AITemplatePlugIn.create Armament BoxArmament"}, {}},
        {"control", {"AITemplatePlugIn.create ControlInfo BoxControl"}, {}},
        {"control 3d", {"AITemplatePlugIn.create ControlInfo3d BoxControl3d"}, {}},
        {"weapon and kit", {"weaponTemplate.create Gun", "kitTemplate.create Pack KTAssault"}, {}},
        {"AI level", {}, [&] { server.setIsAiLevel(true); }},
        {"object",
         {},
         [&] {
             placed.mAIObjectComp = AITemplateManager::m_instance->getActiveTemplate()->createObject(0, &placed);
             objects->setActiveObject(&placed);
         }},
        // Each target that the AI's start-up or "AI.init" makes beside others, missing alone.
        {"all there", {}, [&] {
             hideAlone("console", AIConsole::m_instance);
             hideAlone("settings", IAISettings::instance, IAISettingsModifier::instance);
             hideAlone("behaviours", BotBehaviourManager::m_instance);
             hideAlone("lod", AILODManager::m_instance);
             hideAlone("manager", StrategyManager::m_instance);
             hideAlone("main", IAIMain::instance);
             hideAlone("bots", IBotManager::instance, IBotManagerModifier::instance);
             hideAlone("paths", IAIPathfinding::instance, IAIPathfindingSetup::instance);
             hideAlone("queries", smartFunctionContainer);
             hideAlone("placements", BotPlacementManager::m_instance);
             hideAlone("service", AIStrategicObjectManager::m_instance);
             hideAlone("zones", AILandingZoneManager::m_instance);
             hideAlone("templates", AITemplateManager::m_instance);
             hideAlone("plug-ins", AITemplatePlugInManager::m_instance);
             hideAlone("radio", AIRadio::m_instance);
             hideAlone("weapons", WeaponTemplateManager::m_instance);
             hideAlone("kits", KitTemplateManager::m_instance);
         }},
        {"scripts", {"aiScript.enableScripts"}, {}},
        {"script", {"aiScript.createScript Patrol"}, {}},
        {"if-flow", {"aiScript.If"}, {}},
        {"when-flow", {"aiScript.When"}, {}},
        {"while-flow", {"aiScript.While"}, {}},
        {"move command", {"aiScript.Move Patrol"}, {}},
        {"object gone",
         {},
         [&] {
             objects->setActiveObject(nullptr);
             placed.mAIObjectComp->release();
             placed.mAIObjectComp = nullptr;
         }},
        {"AI.kill", {"AI.kill"}, {}},
        {"AI.reset", {"AI.reset"}, {}},
        // The scripting service outlives the AI; a new one has an empty compile stack.
        {"scripts gone", {}, [] { delete IAIScriptManager::m_instance; }},
        {"call-flow", {"aiScript.enableScripts", "aiScript.createScript Again", "aiScript.createScriptFlow Call"}, {}},
    };
    for (const auto& step : steps) {
        for (const std::string& line : step.lines) korrin_test::runLine(line);
        if (step.action) step.action();
        check(step.step);
    }
    // Every target was present at some step and missing at another.
    for (const auto& [key, values] : seen) {
        EXPECT_TRUE(values.count(true)) << key << " never held";
        if (key != "always") {
            EXPECT_TRUE(values.count(false)) << key << " never missing";
        }
    }
    delete IAIScriptManager::m_instance;
    // The level-of-detail manager lives for the program's run: the test's own goes with it.
    delete AILODManager::getInstance();
    vosk::zarn::world::objectManager = nullptr;
    objects->release();
    vosk::qv::game = nullptr;
    vosk::zarn::setChannelStream(nullptr);
}

}  // namespace
