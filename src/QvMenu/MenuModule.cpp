#include "QvMenu/MenuModule.h"

#include <string>
#include <utility>

#include "QvMenu/LevelManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv::menu {

std::list<zarn::ConsoleObject*>& moduleConsoleObjects() {
    static std::list<zarn::ConsoleObject*> list;
    return list;
}

namespace {

using zarn::ConsoleMethod;
using TextCommand = ConsoleMethod<void(std::string)>;

bool hasLevelCatalogue() { return levelManager != nullptr; }

// A level text command: its one word goes to the catalogue operation of the same name.
template <void (LevelManager::*Set)(std::string)>
void setLevelText(std::string text) {
    (levelManager->*Set)(std::move(text));
}

// Made in place (the binding registers its own address).
template <void (LevelManager::*Set)(std::string)>
TextCommand levelText(const char* name) {
    return TextCommand(moduleConsoleObjects(), name, &setLevelText<Set>, {.active = &hasLevelCatalogue});
}

zarn::SetConsoleClassDefaults sMenuModuleDefaults("Game", zarn::c_fullAccess);

ConsoleMethod<void(bool)> sSetLocalized(
    moduleConsoleObjects(), "setLocalized", [](bool on) { levelManager->setLocalized(on); },
    {.active = &hasLevelCatalogue});
TextCommand sSetAlliedCampaign = levelText<&LevelManager::setAlliedCampaign>("setAlliedCampaign");
TextCommand sSetAlliedHints = levelText<&LevelManager::setAlliedHints>("setAlliedHints");
TextCommand sSetAlliedObjectives = levelText<&LevelManager::setAlliedObjectives>("setAlliedObjectives");
TextCommand sSetAlliedSkirmish = levelText<&LevelManager::setAlliedSkirmish>("setAlliedSkirmish");
TextCommand sSetAxisCampaign = levelText<&LevelManager::setAxisCampaign>("setAxisCampaign");
TextCommand sSetAxisHints = levelText<&LevelManager::setAxisHints>("setAxisHints");
TextCommand sSetAxisObjectives = levelText<&LevelManager::setAxisObjectives>("setAxisObjectives");
TextCommand sSetAxisSkirmish = levelText<&LevelManager::setAxisSkirmish>("setAxisSkirmish");
TextCommand sSetAlliedDebriefingMajorVictory =
    levelText<&LevelManager::setAlliedDebriefingMajorVictory>("setAlliedDebriefingMajorVictory");
TextCommand sSetAlliedDebriefingMinorVictory =
    levelText<&LevelManager::setAlliedDebriefingMinorVictory>("setAlliedDebriefingMinorVictory");
TextCommand sSetAlliedDebriefingMajorDefeat =
    levelText<&LevelManager::setAlliedDebriefingMajorDefeat>("setAlliedDebriefingMajorDefeat");
TextCommand sSetAlliedDebriefingMinorDefeat =
    levelText<&LevelManager::setAlliedDebriefingMinorDefeat>("setAlliedDebriefingMinorDefeat");
TextCommand sSetAxisDebriefingMajorVictory =
    levelText<&LevelManager::setAxisDebriefingMajorVictory>("setAxisDebriefingMajorVictory");
TextCommand sSetAxisDebriefingMinorVictory =
    levelText<&LevelManager::setAxisDebriefingMinorVictory>("setAxisDebriefingMinorVictory");
TextCommand sSetAxisDebriefingMajorDefeat =
    levelText<&LevelManager::setAxisDebriefingMajorDefeat>("setAxisDebriefingMajorDefeat");
TextCommand sSetAxisDebriefingMinorDefeat =
    levelText<&LevelManager::setAxisDebriefingMinorDefeat>("setAxisDebriefingMinorDefeat");
TextCommand sSetMultiplayerBriefingObjectives =
    levelText<&LevelManager::setMultiplayerBriefingObjectives>("setMultiplayerBriefingObjectives");
TextCommand sSetMultiplayerBriefingMapType =
    levelText<&LevelManager::setMultiplayerBriefingMapType>("setMultiplayerBriefingMapType");
TextCommand sSetLoadPicture = levelText<&LevelManager::setLoadPicture>("setLoadPicture");
TextCommand sSetServerInfoIcon = levelText<&LevelManager::setServerInfoIcon>("setServerInfoIcon");
TextCommand sSetMapId = levelText<&LevelManager::setMapId>("setMapId");
TextCommand sSetBackgroundMusic = levelText<&LevelManager::setBackgroundMusic>("setBackgroundMusic");

}  // namespace

bool MenuModule::init() {
    zarn::mainConsoleObjects.registerConsoleObjects(moduleConsoleObjects());
    return true;
}

// The commands leave the registry again, so that a restart's init registers them once.
bool MenuModule::close() {
    zarn::mainConsoleObjects.unregisterConsoleObjects(moduleConsoleObjects());
    return true;
}

}  // namespace vosk::qv::menu
