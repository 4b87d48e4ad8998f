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
#include "AILifecycle.h"
#include "support/CommandDescriptor.h"
#include "support/ConsoleLine.h"
#include "support/TestPaths.h"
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

// The AI's records that had a return value as the program started, read by a global environment
// before any test runs: the answer does not rest on which tests a process ran before.
std::vector<std::string>& aiRecordsAnsweringAtStart() {
    static std::vector<std::string> records;
    return records;
}
struct AIReturnValuesAtStart : ::testing::Environment {
    void SetUp() override {
        for (vosk::zarn::ConsoleObject* record : vosk::qv::ai::aiConsoleObjects())
            if (record->hasReturnValue()) aiRecordsAnsweringAtStart().push_back(korrin_test::commandDescriptor(record));
    }
};
[[maybe_unused]] ::testing::Environment* const sAIReturnValuesAtStart =
    ::testing::AddGlobalTestEnvironment(new AIReturnValuesAtStart);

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

TEST_F(AICommandList, NoRecordHasAReturnValueUntilACallGivesOne) {
    EXPECT_EQ(aiRecordsAnsweringAtStart(), std::vector<std::string>{});
    vosk::zarn::ConsoleObject* sides = vosk::zarn::mainConsoleObjects.getConsoleObject("aiSettings", "getNSides");
    ASSERT_NE(sides, nullptr);
    ASSERT_TRUE(sides->isActive());
    EXPECT_EQ(sides->execute(nullptr, 0), std::to_string(IAISettings::instance->getNSides()));
    EXPECT_TRUE(sides->hasReturnValue());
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
    return active != nullptr && active->getId() == Kind &&
           (TemplateKind < 0 || active->getTemplateKind() == TemplateKind);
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
         [] {
             return AIStrategicObjectManager::getInstance() && AIStrategicObjectManager::getInstance()->getActiveArea();
         }},
        {"zones", [] { return AILandingZoneManager::getInstance() != nullptr; }},
        {"zone",
         [] { return AILandingZoneManager::getInstance() && AILandingZoneManager::getInstance()->getActiveZone(); }},
        {"templates", [] { return AITemplateManager::m_instance != nullptr; }},
        {"template",
         [] { return AITemplateManager::m_instance && AITemplateManager::m_instance->getActiveTemplate(); }},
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
    korrin_test::walkAILifecycle(server, objects, check, true);
    // Every target was present at some step and missing at another.
    for (const auto& [key, values] : seen) {
        EXPECT_TRUE(values.count(true)) << key << " never held";
        if (key != "always") {
            EXPECT_TRUE(values.count(false)) << key << " never missing";
        }
    }
    vosk::zarn::world::objectManager = nullptr;
    objects->release();
    vosk::qv::game = nullptr;
    vosk::zarn::setChannelStream(nullptr);
}

}  // namespace
