#pragma once
// The AI module: it makes the AI's start-up objects (the information table, the console, the
// template registries, the behaviour manager, the settings and the query container),
// registers the dummy object class and the AI's script commands, and shuts the AI down
// ("AI.kill") or makes it anew ("AI.reset").
#include <list>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::qv::ai {

class AIConsole;
class AISettings;
class BotBehaviourManager;
class AITemplateManager;
class AITemplatePlugInManager;
class WeaponTemplateManager;
class KitTemplateManager;

class SmartFunctionContainer;

// The AI's start-up objects while the module has them.
extern AIConsole* aiConsole;
extern AISettings* aiSettings;
extern BotBehaviourManager* aiBehaviourManager;
extern AITemplateManager* aiTemplateManager;
extern AITemplatePlugInManager* aiTemplatePlugInManager;
extern WeaponTemplateManager* weaponTemplateManager;
extern KitTemplateManager* kitTemplateManager;
extern SmartFunctionContainer* smartFunctionContainer;

class Module : public zarn::ModuleBase {
public:
    // Makes the start-up objects that do not exist yet.
    Module();

    void getClassList(std::vector<zarn::ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
    // True exactly for phase 1; does nothing else.
    bool init(int phase) const { return phase == 1; }

    // Makes the start-up objects that do not exist yet.
    static void create();
    // Resets the AI's registries that exist, then deletes the start-up objects (the console with
    // the AI main object it started; the query container stays); "AI shut down.".
    static std::string kill();
    // Kills, then makes them anew (the information table first, the console last) and marks the
    // game as not on an AI level; "AI reseted.".
    static std::string reset();
    // Told the name of each start-up object right after it is made ("informationManager",
    // "aiConsole", ...), while set; null for none.
    inline static void (*madeObserver)(const char* name) = nullptr;
};

// The AI's script commands: one list per console object, each opened by its defaults, joined in
// the objects' order by aiConsoleObjects(), the list the module registers.
using AICommandList = std::list<zarn::ConsoleObject*>;
AICommandList& aiSettingsCommands();
AICommandList& aiStrategyCommands();
AICommandList& aiMainCommands();
AICommandList& aiPathfindingCommands();
// The "AI" queries on bots and strategies and the placements, after the path-finding set-up's.
AICommandList& aiMainQueryCommands();
AICommandList& aiBotManagerCommands();
AICommandList& aiStrategicAreaCommands();
AICommandList& aiLandingZoneCommands();
AICommandList& aiTemplateCommands();
AICommandList& aiTemplatePlugInCommands();
AICommandList& aiRadioCommands();
AICommandList& weaponTemplateCommands();
AICommandList& kitTemplateCommands();
AICommandList& aiCheatsCommands();
// The "aiScript" vocabulary's list (its records name it so).
AICommandList& aiCommandList();
AICommandList& aiObjectCommands();
const AICommandList& aiConsoleObjects();

class IAIObject;
// The AI component of the active world object, or null ("Object.aiSide" acts on it).
IAIObject* getActiveObjectAIObjectComponent();

}  // namespace vosk::qv::ai
