// A soldier on foot changes its kit for another kit of its team.
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/RuleHelpers.h"

namespace vosk::qv {

// Finds the kit's template name by team and kit number, then the template, and has
// createObjectOnAllClients make the object for the clients that already hold the object database.
// Each of the three steps can fail; the failure is logged and null returned, so callers must test
// the result.
zarn::world::IObject* GameServer::createTeamKit(int team, int kit, const zarn::Pos3& position,
                                                const zarn::Vec3& rotation) {
    const auto name = m_kits.find(kitKey(team, kit));
    if (name == m_kits.end()) {
        zarn::streamWarning() << "Unable to create the requested kit!";
        return nullptr;
    }
    const zarn::world::IObjectTemplate* kitTemplate =
        zarn::world::objectTemplateManager != nullptr ? zarn::world::objectTemplateManager->getTemplate(name->second)
                                                      : nullptr;
    if (kitTemplate == nullptr) {
        zarn::streamError() << "Unable to create the requested kit! " << name->second;
        return nullptr;
    }
    zarn::world::IObject* made = createObjectOnAllClients(kitTemplate, position, rotation, true, 0);
    if (made == nullptr) zarn::streamError() << "Unable to create the requested kit!";
    return made;
}

void GameServer::changeKit(QVPlayer* player, uint8_t kit) {
    zarn::world::IObject* body = player != nullptr ? player->getVehicle() : nullptr;
    // The test must also turn down a null body, since player is dereferenced right after it.
    if (!rules::isSoldier(body)) return;  // a kit is changed on foot only
    // Made before the old kit is touched, so a failure here leaves the soldier as he was.
    zarn::world::IObject* newKit = createTeamKit(player->getTeam(), kit, zarn::Pos3(0, 0, 0), zarn::Vec3(0, 0, 0));
    if (newKit == nullptr) return;
    auto* soldier = dynamic_cast<zarn::world::SoldierFace*>(body);
    zarn::world::IObject* oldKit = nullptr;
    // Kit id -1 is a soldier without a kit.
    if (soldier != nullptr && soldier->getKitId() != -1 && zarn::world::objectManager != nullptr) {
        // Looked up before the pickup, while the id is still that of the kit being replaced. An
        // old kit found in neither grid is left alone and the change goes on.
        oldKit = zarn::world::objectManager->getObjectFromGrid(soldier->getKitId());
        if (oldKit == nullptr) oldKit = zarn::world::objectManager->getObjectFromNoCollisionGrid(soldier->getKitId());
    }
    handlePickup(rules::asPlayerObject(newKit), player, rules::asPlayerObject(body), true);
    player->setKit(kit);
    if (oldKit != nullptr) destroyObject(oldKit);
    if (soldier != nullptr) soldier->selectBestLoadedWeapon();
}

}  // namespace vosk::qv
