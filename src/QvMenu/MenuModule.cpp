#include "QvMenu/MenuModule.h"

#include <string>
#include <utility>

#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvListBoxData.h"
#include "QvMenu/QvListBoxNode.h"
#include "QvMenu/QvLocaleData.h"
#include "QvMenu/QvOccupiedVehicleData.h"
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
// Each named once: the command and the catalogue operation it calls.
#define KORRIN_LEVEL_TEXT_COMMAND(name) TextCommand s_##name = levelText<&LevelManager::name>(#name)
KORRIN_LEVEL_TEXT_COMMAND(setAlliedCampaign);
KORRIN_LEVEL_TEXT_COMMAND(setAlliedHints);
KORRIN_LEVEL_TEXT_COMMAND(setAlliedObjectives);
KORRIN_LEVEL_TEXT_COMMAND(setAlliedSkirmish);
KORRIN_LEVEL_TEXT_COMMAND(setAxisCampaign);
KORRIN_LEVEL_TEXT_COMMAND(setAxisHints);
KORRIN_LEVEL_TEXT_COMMAND(setAxisObjectives);
KORRIN_LEVEL_TEXT_COMMAND(setAxisSkirmish);
KORRIN_LEVEL_TEXT_COMMAND(setAlliedDebriefingMajorVictory);
KORRIN_LEVEL_TEXT_COMMAND(setAlliedDebriefingMinorVictory);
KORRIN_LEVEL_TEXT_COMMAND(setAlliedDebriefingMajorDefeat);
KORRIN_LEVEL_TEXT_COMMAND(setAlliedDebriefingMinorDefeat);
KORRIN_LEVEL_TEXT_COMMAND(setAxisDebriefingMajorVictory);
KORRIN_LEVEL_TEXT_COMMAND(setAxisDebriefingMinorVictory);
KORRIN_LEVEL_TEXT_COMMAND(setAxisDebriefingMajorDefeat);
KORRIN_LEVEL_TEXT_COMMAND(setAxisDebriefingMinorDefeat);
KORRIN_LEVEL_TEXT_COMMAND(setMultiplayerBriefingObjectives);
KORRIN_LEVEL_TEXT_COMMAND(setMultiplayerBriefingMapType);
KORRIN_LEVEL_TEXT_COMMAND(setLoadPicture);
KORRIN_LEVEL_TEXT_COMMAND(setServerInfoIcon);
KORRIN_LEVEL_TEXT_COMMAND(setMapId);
KORRIN_LEVEL_TEXT_COMMAND(setBackgroundMusic);
#undef KORRIN_LEVEL_TEXT_COMMAND

// The crosshair's spread scales, while the HUD exists.
bool hasHud() { return hudManager != nullptr; }
zarn::ConsoleProperty<float> sCrossHairRadius(
    moduleConsoleObjects(), "crossHairRadius", [] { return hudManager->getCrossHair()->getCrossHairRadius(); },
    [](float scale) { hudManager->getCrossHair()->setCrossHairRadius(scale); }, {.active = &hasHud});
zarn::ConsoleProperty<float> sCrossHairSize(
    moduleConsoleObjects(), "crossHairSize", [] { return hudManager->getCrossHair()->getCrossHairSize(); },
    [](float scale) { hudManager->getCrossHair()->setCrossHairSize(scale); }, {.active = &hasHud});

}  // namespace

const std::vector<mosk::RuntimeClass*>& gameMenuClasses() {
    using namespace mosk;
    static const std::vector<RuntimeClass*> records = {
        ListBoxData::absoluteClass(),        QvListBoxData::absoluteClass(),      QvListBoxNode::absoluteClass(),
        QvNewListBoxNode::absoluteClass(),   QvLocaleData::absoluteClass(),       QvLocaleStringData::absoluteClass(),
        QvLocaleNode::absoluteClass(),       QvOccupiedVehicleData::absoluteClass(), QvEditData::absoluteClass(),
    };
    return records;
}

bool MenuModule::init() {
    (void)gameMenuClasses();
    zarn::mainConsoleObjects.registerConsoleObjects(moduleConsoleObjects());
    return true;
}

// The commands leave the registry again, so that a restart's init registers them once.
bool MenuModule::close() {
    zarn::mainConsoleObjects.unregisterConsoleObjects(moduleConsoleObjects());
    return true;
}

}  // namespace vosk::qv::menu
