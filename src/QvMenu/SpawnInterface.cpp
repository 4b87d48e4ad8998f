#include <cstdio>

#include "Engine/GameMenu/ZarnSystem.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

namespace {
QvMenu* spawnMenuController() { return gameServerHost != nullptr ? gameServerHost->getMenu() : nullptr; }
}  // namespace

bool SpawnInterface::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "ChangeTeam");
    data.add(&mShowChangeTeam, "ShowChangeTeam");
    data.add(&mAllowTeamChange, "AllowTeamChange");
    data.add(&mNewTeam, "NewTeam");
    data.setDirectory("Kit");
    data.add(&mIsAlive, "IsAlive");
    data.add(&mSelectedKit, "SelectedKit");
    data.add(&mGameKit, "GameKit");
    data.add(&mShowKit, "ShowKit");
    static const char* const kCountNames[kKits] = {"NrOfScout", "NrOfAssault", "NrOfAT", "NrOfMedic", "NrOfEngineer"};
    for (int k = 0; k < kKits; ++k) data.add(&mKitCounts[k], kCountNames[k]);
    data.add(&mShowChangeKit, "ShowChangeKit");
    for (int k = 0; k < kKits; ++k) {
        char name[32];
        data.setDirectory("Kit/Icons");
        std::snprintf(name, sizeof name, "KitIcon%d", k + 1);
        data.addText(mKitIconData[k], mKitIcons[k], name);
        data.setDirectory("Kit/Strings");
        std::snprintf(name, sizeof name, "KitName%d", k + 1);
        data.addText(mKitNameData[k], mKitNames[k], name);
        std::snprintf(name, sizeof name, "ActiveKitName%d", k + 1);
        data.addText(mActiveKitNameData[k], mActiveKitNames[k], name);
    }
    data.setDirectory("");
    data.add(&mShowSpawnText, "ShowSpawnText");
    data.addWideText(mSpawnTextData, mSpawnText, "SpawnText");
    data.add(&mShowLostSpawnPoint, "ShowLostSpawnPoint");
    return true;
}

bool SpawnInterface::registerMenuFunctions() {
    if (mSystem == nullptr) return false;
    using Call = mosk::MemberFunction<SpawnInterface>;
    struct Entry {
        const char* name;
        const char* directory;
        bool (SpawnInterface::*operation)();
    };
    static const Entry kFunctions[] = {
        {"OnKitMouseOver", "Kit", &SpawnInterface::onKitMouseOver},
        {"OnKitSelect", "Kit", &SpawnInterface::onKitSelect},
        {"OnSpawnButtonMouseOver", "Kit", &SpawnInterface::onSpawnButtonMouseOver},
        {"DoneSpawnInterface", "Kit", &SpawnInterface::doneSpawnInterface},
        {"CloseSpawnInterface", "Kit", &SpawnInterface::closeSpawnInterface},
    };
    for (const Entry& entry : kFunctions) {
        auto* function = new Call(entry.name, this, entry.operation);
        if (mSystem->registerFunction(function, entry.directory) == nullptr) delete function;
    }
    return true;
}

void SpawnInterface::activateSpawnMenu(bool show) {
    if (mActive == show) return;
    mActive = show;
    Vehicle* vehicle = hudManager != nullptr ? hudManager->getVehicle() : nullptr;
    Radio* radio = hudManager != nullptr ? hudManager->getRadio() : nullptr;
    if (show) {
        if (vehicle != nullptr) {
            vehicle->setSavedShowVehicleIcon(vehicle->getShowVehicleIcon());
            vehicle->setShowVehicleIcon(false);
        }
    } else if (vehicle != nullptr) {
        vehicle->setShowVehicleIcon(vehicle->getSavedShowVehicleIcon());
    }
    if (radio != nullptr) radio->activateSpawnMenu(show);
}

void SpawnInterface::setSpawnText(const std::u16string& text) {
    if (mSpawnTextData != nullptr) mSpawnTextData->set(*mSystem, text.c_str());
    mSpawnText = text;
}

bool SpawnInterface::doneSpawnInterface() {
    if (QvMenu* menu = spawnMenuController()) menu->playMenuOk();
    mClosedByPlayer = false;
    activateSpawnMenu(false);
    return true;
}

bool SpawnInterface::closeSpawnInterface() {
    if (QvMenu* menu = spawnMenuController()) menu->playMenuOk();
    mClosedByPlayer = true;
    activateSpawnMenu(false);
    return true;
}

bool SpawnInterface::enableKitChange() {
    if (!mShowChangeKit) {
        mShowChangeKit = true;
        mSelectedKit = mGameKit;
    }
    return true;
}

bool SpawnInterface::disableKitChange() {
    mShowChangeKit = false;
    return true;
}

void SpawnInterface::stepKit(int step) {
    if (!mShowChangeKit) return;
    if (QvMenu* menu = spawnMenuController()) menu->playHudToggleItem();
    auto next = [step](int kit) { return ((kit + step) % kKits + kKits) % kKits; };
    mSelectedKit = next(mSelectedKit);
    if (mSelectedKit == mGameKit) mSelectedKit = next(mSelectedKit);
}

bool SpawnInterface::nextKit() {
    stepKit(1);
    return true;
}

bool SpawnInterface::prevKit() {
    stepKit(-1);
    return true;
}

}  // namespace vosk::qv::menu
