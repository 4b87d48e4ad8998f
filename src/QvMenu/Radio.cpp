/*
 * Turns presses of the radio keys into numbered messages, sends them under a rate limit and keeps
 * the names of the control points that messages can refer to. A press first opens a category and
 * then picks an id, which may be exchanged for one that suits the player's situation before it
 * goes down the client or server road. Once it has left, it is output for the local player as
 * well. The names here and the menu's point list share one index, so they are filled and cleared
 * together. The rate limit relies on updateRadioMessageTime being called regularly.
 */
#include "QvMenu/Radio.h"

#include <cstdio>
#include <vector>

#include "Engine/Core/Locale.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace vosk::qv {

// The menu controller's side of the radio: a level that goes takes the control points' names with
// it (its HUD set-up names them, HudSetUp.cpp).
void QvMenu::forgetRadioControlPoints() {
    // initControlPointCoordinates appends to this list, so entries left from the old level would
    // push the new points to higher indices and id 22 would no longer mean the first named point.
    mRadioControlPoints.clear();
    if (mHudManager != nullptr && mHudManager->getRadio() != nullptr) mHudManager->getRadio()->forgetControlPoints();
    mHudInitialised = false;
}

namespace menu {

namespace {

QvMenu* radioMenu() { return gameServerHost != nullptr ? gameServerHost->getMenu() : nullptr; }

zarn::world::IPlayer* radioLocalPlayer() {
    return zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
}

// The local human player when there is one and it is alive.
zarn::world::IPlayer* livingLocalPlayer() {
    zarn::world::IPlayer* player = radioLocalPlayer();
    zarn::world::GameObjectHost* host = zarn::world::GameObjectHost::get();
    if (player == nullptr || host == nullptr || !host->getIsAlive(player)) return nullptr;
    return player;
}

// Radio messages go to the team: ids below 29, 50 and 55 to 58; the others are local messages.
bool isRadioId(int id) { return id < 29 || id == 50 || (id >= 55 && id <= 58); }

// The vehicle category of a vehicle whose template is a player-control template; -1 otherwise.
int vehicleCategoryOf(zarn::world::IObject* vehicle) {
    if (vehicle->queryInterface(zarn::world::IID_IPlayerControlObject) == nullptr) return -1;
    zarn::world::IObjectTemplate* t = vehicle->getTemplate();
    auto* control = t != nullptr ? static_cast<zarn::world::IPlayerControlObjectTemplate*>(
                                       t->queryInterface(zarn::world::IID_IPlayerControlObjectTemplate))
                                 : nullptr;
    return control != nullptr ? static_cast<int>(control->getVehicleCategory()) : -1;
}

}  // namespace

// The plain copy is set even without a data node or a system, so the getters answer the same
// whether or not the menu data is registered.
void Radio::setWide(mosk::WstringData* data, std::u16string& copy, const std::u16string& text) {
    if (data != nullptr && mSystem != nullptr) data->set(*mSystem, text.c_str());
    copy = text;
}

bool Radio::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Radio");
    data.add(&mShowRadioIcons, "ShowRadioIcons");
    data.add(&mCurrentMessage, "RadioMessage");
    data.add(&mCategory, "RadioCategory");
    data.add(&mNumberOfControlPoints, "NumberOfControlPoints");
    data.add(&mCurrentTimeOut, "CurrentTimeOut");
    data.add(&mRadioGameMode, "RadioGameMode");
    data.add(&mRadioIconType, "RadioIconType");
    char name[64];
    data.setDirectory("Radio/Key");
    for (int k = 0; k < kRadioKeys; ++k) {
        std::snprintf(name, sizeof name, "RadioKey%d", k + 1);
        data.addWideText(mRadioKeyData[k], mRadioKeyTexts[k], name);
    }
    data.setDirectory("Radio/ControlPoint");
    for (int k = 0; k < kNamedControlPoints; ++k) {
        std::snprintf(name, sizeof name, "ControlPointCoordinate%d", k + 1);
        data.addWideText(mControlPointData[k], mControlPointNames[k], name);
    }
    data.setDirectory("Radio");
    data.add(&mTextType, "TextType");
    return true;
}

bool Radio::registerMenuFunctions() {
    if (mSystem == nullptr) return false;
    using Call = mosk::MemberFunction<Radio>;
    // Both send operations also have a form that takes an id; the typed pointers pick the one
    // without arguments, which sends mCurrentMessage as it stands.
    bool (Radio::*sendRadio)() = &Radio::sendRadioMessage;
    bool (Radio::*sendLocal)() = &Radio::sendLocalMessage;
    for (mosk::Function* function :
         {static_cast<mosk::Function*>(new Call("SendRadioMessage", this, sendRadio)),
          static_cast<mosk::Function*>(new Call("SendLocalMessage", this, sendLocal)),
          static_cast<mosk::Function*>(new Call("TimeOutCommandInterface", this, &Radio::timeOutCommandInterface))})
        if (mSystem->registerFunction(function, "Radio") == nullptr) delete function;
    return true;
}

void Radio::initControlPointCoordinates() {
    // -1 means not named yet. Any other count ends the call here, so repeated set-ups do not
    // append the same points twice.
    if (mNumberOfControlPoints != -1) return;
    QvMenu* menu = radioMenu();
    int count = 0;
    if (zarn::world::objectManager != nullptr) {
        for (zarn::world::IObject* object : zarn::world::objectManager->getControlPointVector()) {
            zarn::world::ControlPoint* point = zarn::world::ControlPoint::of(object);
            const zarn::world::ControlPointTemplate* t = point != nullptr ? point->getControlPointTemplate() : nullptr;
            if (t == nullptr || t->getUnableToChangeTeam()) continue;
            // Only seven names are published and addressable; later points stay out of the radio.
            if (count == kNamedControlPoints) break;
            setWide(mControlPointData[count], mControlPointNames[count],
                    zarn::locale.getWideLocale(t->getControlPointName()));
            if (menu != nullptr) menu->getRadioControlPoints().push_back(object);
            ++count;
        }
    }
    // A count of 0 is a finished result too: the level is not searched again until
    // forgetControlPoints puts -1 back.
    mNumberOfControlPoints = count;
}

void Radio::forgetControlPoints() {
    for (int k = 0; k < kNamedControlPoints; ++k) setWide(mControlPointData[k], mControlPointNames[k], u"");
    mNumberOfControlPoints = -1;
}

void Radio::updateRadioKeys() {
    if (!mKeysChanged) return;
    // Key 1 takes binding text 69 and key 8 takes 76. Without a binding function the texts become
    // empty and the flag is still cleared, so a function put in later needs the flag set again.
    for (int k = 0; k < kRadioKeys; ++k)
        setWide(mRadioKeyData[k], mRadioKeyTexts[k],
                radioKeyBindingText != nullptr ? radioKeyBindingText(69 + k) : std::u16string());
    mKeysChanged = false;
}

void Radio::activateSpawnMenu(bool open) {
    if (open) {
        // The flag is only remembered here, not changed. A second opening without a closing
        // between them overwrites the remembered value with the current one.
        mSavedShowRadioIcons = mShowRadioIcons;
        rest();
    } else {
        mShowRadioIcons = mSavedShowRadioIcons;
    }
}

// ---- The command interface ----

int Radio::messageOfKey(int key) const {
    // The category is the key that opened the menu, and each case shifts the second key into its
    // own range of ids: category 3 with key 1 gives 15, category 6 with key 7 gives 42. Key 8
    // never arrives here, as handleRadioInput keeps it for going back.
    switch (mCategory) {
        case 1: return key <= 2 ? key : 0;
        case 2: return key + 7;
        case 3: return key + 14;
        case 4:
            if (mRadioGameMode == 2) return key >= 4 ? key + 51 : 0;
            // Key 4 asks for the nearest point (50), so the keys after it shift down by one: keys
            // 1 to 3 give 22 to 24 and keys 5 to 7 give 25 to 27. With two named points only ids
            // below 24 pass; with -1, before the naming, none do.
            if (mRadioGameMode == 1 || mRadioGameMode == 3) {
                if (key == 4) return 50;
                const int id = key < 4 ? key + 21 : key + 20;
                return id < mNumberOfControlPoints + 22 ? id : 0;
            }
            return 0;
        case 5: return key >= 3 && key <= 6 ? key + 26 : 0;
        case 6: return key + 35;
        case 7: return key + 42;
        default: return 0;
    }
}

void Radio::handleRadioInput(int key) {
    if (QvMenu* menu = radioMenu(); menu != nullptr && menu->getShowLoadingText()) return;
    if (key < 1 || key > 8) return;
    // 0 is the closed interface and 8 the open list of categories. A category opened straight from
    // 0 closes again after its message, while one opened from 8 returns to the list. From 0, keys
    // 1 and 2 send id 2 and end at 0; keys 8, 3 and 1 send id 15 and end at 8.
    if (mCategory == 0 || mCategory == 8) {
        const bool opened = mCategory == 0;
        if (key == 8) {
            mCategory = opened ? 8 : 0;
            mCloseAfterMessage = !opened;
        } else {
            mCategory = key;
            mCloseAfterMessage = opened;
        }
        return;
    }
    // Cleared first, so that going back with key 8 or pressing a key without a message leaves no
    // earlier id behind.
    mCurrentMessage = 0;
    if (key != 8) {
        const int id = messageOfKey(key);
        if (id != 0) {
            mCurrentMessage = id;
            if (isRadioId(id)) {
                translateRadioMessage();
                sendRadioMessage();
            } else {
                translateLocalMessage();
                sendLocalMessage();
            }
        }
    }
    rest();
    mCurrentTimeOut = 0.0f;
}

bool Radio::timeOutCommandInterface() {
    rest();
    return true;
}

void Radio::translateRadioMessage() {
    // Only the request for the nearest point is translated. It stays 50 when there is no living
    // player, vehicle or listed point to measure from.
    if (mCurrentMessage != 50 || mNumberOfControlPoints == -1) return;
    zarn::world::IPlayer* player = livingLocalPlayer();
    QvMenu* menu = radioMenu();
    zarn::world::IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
    if (vehicle == nullptr || menu == nullptr) return;
    const zarn::Pos3& at = vehicle->getAbsolutePosition();
    const std::vector<zarn::world::IObject*>& points = menu->getRadioControlPoints();
    int nearest = -1;
    float nearestSquared = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i] == nullptr) continue;
        const zarn::Pos3& p = points[i]->getAbsolutePosition();
        const float dx = p.x - at.x, dy = p.y - at.y, dz = p.z - at.z;
        const float squared = dx * dx + dy * dy + dz * dz;
        // Squared distances order the points as real ones would, without a root. On a tie the
        // earlier point stays, and skipped null entries still count in the index.
        if (nearest == -1 || squared < nearestSquared) {
            nearest = static_cast<int>(i);
            nearestSquared = squared;
        }
    }
    // The list index becomes the id: the third point, index 2, gives 24. The seventh gives 28,
    // which no key reaches directly.
    if (nearest != -1) mCurrentMessage = 22 + nearest;
}

void Radio::translateLocalMessage() {
    zarn::world::IPlayer* player = livingLocalPlayer();
    if (player == nullptr) return;
    zarn::world::IObject* vehicle = player->getVehicle();
    // livingLocalPlayer has already returned null if there is no host, so get() needs no check
    // here.
    zarn::world::IObject* soldier = zarn::world::GameObjectHost::get()->getDefaultVehicle(player);
    if (vehicle == nullptr || vehicle == soldier) return;
    // Inside a vehicle some soldier's calls become vehicle calls: 47 turns into 51 and 40 into 54
    // in any vehicle, 41 into 52 only in the air and 42 into 53 only at sea. The new ids are local
    // ones too, so the choice of send operation made in handleRadioInput still holds.
    switch (mCurrentMessage) {
        case 47: mCurrentMessage = 51; break;
        case 40: mCurrentMessage = 54; break;
        case 41:
            if (vehicleCategoryOf(vehicle) == zarn::world::VCAir) mCurrentMessage = 52;
            break;
        case 42:
            if (vehicleCategoryOf(vehicle) == zarn::world::VCSea) mCurrentMessage = 53;
            break;
        default: break;
    }
}

// ---- Sending ----

void Radio::send(bool radio) {
    // Seven messages pass in quick succession; the eighth is refused while less than 4 seconds
    // have gone by. A refused attempt also renews the time, so continued pressing prolongs the
    // wait.
    if (mRecentMessageCount > 6 && mClock - mTimeOfLastMessage < 4.0f) {
        mTimeOfLastMessage = mClock;
        return;
    }
    zarn::world::IPlayer* player = radioLocalPlayer();
    mTimeOfLastMessage = mClock;
    ++mRecentMessageCount;
    const int id = mCurrentMessage;
    // A game client takes the id; else a hosting game relays it as its own player's. Either way
    // the local player sees and hears his own message at once.
    const bool sent =
        (radioRoads.client != nullptr && radioRoads.client(id, radio)) ||
        (player != nullptr && radioRoads.server != nullptr && radioRoads.server(player->getId(), id, radio));
    if (!sent || player == nullptr) return;
    if (radio)
        outputRadioMessage(player, id);
    else
        outputLocalMessage(player, id);
}

bool Radio::sendRadioMessage() {
    send(true);
    return true;
}

bool Radio::sendLocalMessage() {
    send(false);
    return true;
}

void Radio::updateRadioMessageTime(float seconds) {
    mClock += seconds;
    // After more than 4 quiet seconds the count drops by one at each call, not once per second, so
    // a count of 7 is gone after seven updates.
    if (mClock - mTimeOfLastMessage > 4.0f) --mRecentMessageCount;
    // The clock runs only while messages are counted. Holding it at 0 otherwise keeps the float
    // small; a stale mTimeOfLastMessage does no harm, since it is compared only for a count above
    // 6 and the next send overwrites it.
    if (mRecentMessageCount <= 0) {
        mClock = 0.0f;
        mRecentMessageCount = 0;
    }
}

}  // namespace menu
}  // namespace vosk::qv
