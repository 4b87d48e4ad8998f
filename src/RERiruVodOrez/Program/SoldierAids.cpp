// Developers' aids that act on the soldiers of Setup's local players. This program fills no list of
// local players, so on the server they find no soldier.
#include <string>
#include <vector>

#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/Object.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv {

namespace {

bool isSoldierObject(const zarn::world::IObject* object) {
    const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr && t->getClassID() == zarn::world::CID_QVSoldierTemplate;
}

// Calls the action with each local player's soldier, in the list's order.
template <class Action>
void forEachLocalSoldier(const std::vector<int>& ids, Action action) {
    for (int id : ids)
        if (zarn::world::SoldierFace* soldier = controlledSoldier(id)) action(*soldier);
}

}  // namespace

zarn::world::SoldierFace* controlledSoldier(int playerId) {
    QVPlayer* player = game != nullptr ? game->getPlayer(playerId) : nullptr;
    zarn::world::IObject* controlled = player != nullptr ? player->getVehicle() : nullptr;
    if (controlled == nullptr) return nullptr;
    zarn::world::IObject* soldier = controlled;
    if (!isSoldierObject(soldier)) {
        zarn::world::IObject* child = controlled->getChild();
        // No class stops the search: a soldier may sit at any depth below the vehicle.
        soldier = isSoldierObject(child)
                      ? child
                      : zarn::world::internalFindFirstChildOfCID(child, zarn::world::CID_QVSoldierTemplate, ~0u);
    }
    return dynamic_cast<zarn::world::SoldierFace*>(soldier);
}

void Setup::debugShowFullSoldier(bool fullSoldier) {
    forEachLocalSoldier(mLocalPlayerIds, [&](zarn::world::SoldierFace& s) { s.setFirstPerson(!fullSoldier); });
}

void Setup::debugAddWeaponToSoldier(const std::string& weaponName) {
    forEachLocalSoldier(mLocalPlayerIds, [&](zarn::world::SoldierFace& s) { s.debugAddWeapon(weaponName); });
}

void Setup::debugShowAllVehicleNameTags(bool on) {
    if (mNametags) mNametags->setShowAllVehicleTags(on);
}

}  // namespace vosk::qv
