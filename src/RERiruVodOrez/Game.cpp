// The game base: defaults, the life cycle and the operations whose behaviour both games share.
#include "RERiruVodOrez/Game.h"

#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"
#include "REZudizUruruz/IGameServerHost.h"

namespace vosk::qv {

// Gives both games their shared default behaviour, from loading the admin settings at start to
// taking players out of their vehicles on unload. Services are reached through global pointers
// that are tested before use, so a step whose service is absent does nothing. The spawn list and
// the combat area are kept in members that callers read back later.
Game::Game() { zarn::streamWarning() << "called Game() constructor"; }

Game::~Game() {
    // The lists own their PlayerInput objects, so one pointer must not stand in them twice.
    for (auto& [id, inputs] : m_playerInputs)
        for (zarn::io::PlayerInput* input : inputs) delete input;
}

bool Game::init() {
    if (gameServerHost) gameServerHost->loadAdminSettings();
    return true;
}

bool Game::unload() {
    if (zarn::world::playerManager == nullptr) return true;
    for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers()) player->setVehicle(nullptr, -1);
    return true;
}

std::vector<zarn::world::IObject*>& Game::spawnMultipleObjects(const zarn::world::IObjectTemplate*, int) {
    // The reference returned is to the one member list, so a later call also empties what an
    // earlier caller still holds.
    m_spawnedObjects.clear();
    return m_spawnedObjects;
}

void Game::setActiveCombatArea(float a, float b, float c, float d) {
    m_activeCombatArea = {a, b, c, d};
    m_useActiveCombatArea = true;
}

void Game::getActiveCombatArea(float* a, float* b, float* c, float* d) {
    *a = m_activeCombatArea[0];
    *b = m_activeCombatArea[1];
    *c = m_activeCombatArea[2];
    *d = m_activeCombatArea[3];
}

void Game::destroyObject(zarn::world::IObject* object) {
    if (object != nullptr) object->destroy();
}

void Game::updatePortals(float dt) {
    // Portals get no update until the AI is initialised, even when a portal manager exists.
    if (ai::IAIMain::instance != nullptr && ai::IAIMain::instance->isInitialized() &&
        zarn::world::portalManager != nullptr)
        zarn::world::portalManager->update(dt);
}

void Game::changeKit(QVPlayer*, uint8_t) { zarn::streamError() << "changeKit is not in use in this game"; }

}  // namespace vosk::qv
