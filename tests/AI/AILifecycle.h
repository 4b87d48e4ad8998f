#pragma once
// The AI of an AI level on a game server, taken from start-up through the making of every target
// that a command of the AI's list needs (the AI started, a level-of-detail manager, a strategy and a
// condition, an area and a zone, a template and one plug-in of each kind, a weapon and a kit, an
// AI level, an active object with an AI object, the scripts and each flow or command being built),
// then killed and made anew. `check` runs after every step with the step's name. The scripting
// service and the level-of-detail manager, which outlive the AI, are deleted at the end.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/IBotManager.h"
#include "AI/IBotManagerModifier.h"
#include "AI/BotServices.h"
#include "AI/Module/AIConsole.h"
#include "AI/Module/AILODManager.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/AITemplateManagers.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/SmartFunctionContainer.h"
#include "AI/Module/StrategyManager.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIScripting/IAIScriptManager.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "support/ConsoleLine.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "REZudizUruruz/GameServer.h"

namespace korrin_test {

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

// With `hideTargets`, the step "all there" also sets each target that the start-up or "AI.init"
// makes beside others to null alone, calls `check` ("without <name>") and puts it back.
inline void walkAILifecycle(vosk::qv::GameServer& server, vosk::zarn::world::ObjectManager* objects,
                            const std::function<void(const std::string&)>& check, bool hideTargets) {
    using namespace vosk::qv::ai;
    PlacedWithAIObject placed;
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
        {"all there",
         {},
         [&] {
             if (!hideTargets) return;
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
             hideAlone("service", AIStrategicObjectManager::m_instance, IStrategicObjects::instance);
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
    delete IAIScriptManager::m_instance;
    // Nothing deletes the level-of-detail manager: it outlives "AI.kill" and "AI.reset".
    delete AILODManager::getInstance();
}

}  // namespace korrin_test
