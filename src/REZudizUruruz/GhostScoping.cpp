// Which objects each client's ghost stream is offered, and with which priority: static objects to
// every client that has its database, dynamic ones by what the client's player sees (distance,
// view, speed, projectiles first), and the vehicles of teammates and flag holders always; what a
// client has confirmed it holds, and its ghosting after a map reset.
#include <algorithm>
#include <cmath>
#include <utility>

#include "Engine/Core/Debug.h"
#include "REZudizUruruz/ProfileSection.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/DescriptorObjects.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace vosk::qv {

namespace {

// The class of projectile templates: shots in flight are sent first.
constexpr uint32_t kProjectileTemplateClassId = 38037;

// Every world object answers the player-object interface id: its class tells.
zarn::world::IPlayerObject* playerObjectOf(zarn::world::IObject* object) {
    return object != nullptr ? object->getPlayerObject() : nullptr;
}

// The camera transformation of the player at time offset 0; false when it has none.
bool cameraView(QVPlayer* player, zarn::Mat4& view) {
    zarn::world::ICameraObject* camera = player != nullptr ? player->getCamera() : nullptr;
    return camera != nullptr && camera->getTransformation(0.0f, view);
}

// The client's view: the camera's position is the transformation's fourth row, its forward axis
// the third.
ScopingView scopingView(float threshold, int playerId, const zarn::Mat4& view, float radius, float radiusSquared) {
    ScopingView v;
    for (int axis = 0; axis < 3; ++axis) {
        v.eye[axis] = view(3, axis);
        v.forward[axis] = view(2, axis);
    }
    v.threshold = threshold;
    v.radius = radius;
    v.radiusSquared = radiusSquared;
    v.playerId = playerId;
    return v;
}

// The offers' priorities of a run of slots: each slot's target takes its slot's priority.
constexpr size_t kRun = 8;
template <size_t... Lane>
inline void offerRun(GhostObject* const* targets, const float* priorities, std::index_sequence<Lane...>) {
    ((targets[Lane]->priority = priorities[Lane]), ...);
}

// What the scoping takes of a descriptor that stays as it is while the descriptor lives; false
// when it stands for no component or no object.
bool takeSource(zarn::io::NetworkableDescriptor* descriptor, ScopedSource& source) {
    source.component = descriptorComponent(descriptor);
    source.link = networkableObjectOf(source.component);
    zarn::world::IObject* linked = source.link != nullptr ? source.link->getObject() : nullptr;
    source.object = descriptorObject(descriptor, source.link);
    if (source.component == nullptr || source.object == nullptr) return false;
    source.fixed = linked != nullptr;
    const zarn::world::IObjectTemplate* objectTemplate = source.object->getTemplate();
    source.bonus = objectTemplate != nullptr && objectTemplate->getClassID() == kProjectileTemplateClassId
                       ? GameServer::kProjectileBonus
                       : 0.0f;
    return true;
}

// GameServer::takeScopedObject from the descriptor's source, inline in the pass's filling.
[[gnu::always_inline]] inline void takeObject(zarn::io::NetworkableDescriptor* descriptor, const ScopedSource& source,
                                              ScopedObject& out) {
    zarn::world::IObject* const object = source.object;
    out.descriptor = descriptor;
    out.controlled = false;
    if (source.link != nullptr) {
        out.controlled = true;
        out.controllingPlayer = source.link->getControllingPlayerId();
    }
    const zarn::world::IObject* root = zarn::world::getRootParent(object);
    const zarn::Pos3& p = (root != nullptr ? root : object)->getAbsolutePosition();
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    out.speed = 0.0f;
    if (const zarn::world::IPhysicsNode* node = object->getPhysicsNode()) {
        const zarn::Vec3& v = node->getPositionalSpeed();
        out.speed = std::min(v.dot(v) / GameServer::kSpeedScale, 1.0f);
    }
    out.bonus = source.bonus;
    out.basePriority = source.component->getBasePriority();
}

// Fills the table with the descriptors' objects: a descriptor whose slot is kept and whose source
// is fixed is taken from that source, any other from the descriptor.
void fillScopedObjects(ScopedObjects& table, const std::vector<zarn::io::NetworkableDescriptor*>& descriptors) {
    table.clear();
    ScopedObject object;
    ScopedSource taken;
    for (zarn::io::NetworkableDescriptor* descriptor : descriptors) {
        const uint32_t kept = descriptor != nullptr ? table.keptSlot(*descriptor) : ScopedObjects::kNoSlot;
        if (kept != ScopedObjects::kNoSlot && table.source(kept).fixed) {
            takeObject(descriptor, table.source(kept), object);
            table.addKept(kept, object);
        } else if (takeSource(descriptor, taken)) {
            takeObject(descriptor, taken, object);
            table.add(kept, object, taken);
        }
    }
    table.finish();
}

// A run's slots are all in the ghost stream's table of slots.
size_t roundedToRun(size_t slots) { return (slots + kRun - 1) / kRun * kRun; }

}  // namespace

float GameServer::viewDistance() { return gameServerHost != nullptr ? gameServerHost->getViewDistance() : 1.0f; }

float GameServer::viewThreshold(QVPlayer* player) {
    zarn::rend::IRenderView* view = player != nullptr ? player->getRenderView() : nullptr;
    // No dot product of unit vectors reaches 2.
    if (view == nullptr) return 2.0f;
    return view->getFieldOfView() * 0.5f / view->getAspect();
}

bool GameServer::takeScopedObject(zarn::io::NetworkableDescriptor* descriptor, ScopedObject& out) {
    ScopedSource source;
    if (!takeSource(descriptor, source)) return false;
    takeObject(descriptor, source, out);
    return true;
}

float GameServer::calculateObjectPriority(zarn::io::NetworkableDescriptor* descriptor, float threshold,
                                          QVPlayer* player, zarn::Mat4& view, const zarn::Vec3&, float radius,
                                          float radiusSquared) {
    ScopedObject object;
    if (player == nullptr || !takeScopedObject(descriptor, object)) return 0.0f;
    return ScopedObjects::priorityOf(object, scopingView(threshold, player->getId(), view, radius, radiusSquared));
}

bool GameServer::getRelevantObjects(ClientConnection* connection, zarn::Mat4& view, float radius) {
    QVPlayer* player = connection != nullptr ? connection->getPlayer() : nullptr;
    GhostManager* ghosts = connection != nullptr ? connection->getGhostManager() : nullptr;
    if (player == nullptr || ghosts == nullptr) return false;
    const float threshold = viewThreshold(player);
    const float radiusSquared = radius * radius;
    const int playerId = player->getId();
    if (!mInSendingPass || !mScopedObjectsTaken) {
        fillScopedObjects(mScopedObjects, mRelevantDescriptors);
        takeScopedVehicles();
        mScopedObjectsTaken = mInSendingPass;
    }
    ghosts->offerScopedObjects(mScopedObjects, scopingView(threshold, playerId, view, radius, radiusSquared));
    VOSK_PROFILE_SECTION(GetRelevant_OTHERS);
    const int team = player->getTeam();
    for (const ScopedVehicle& vehicle : mScopedVehicles)
        if (vehicle.player != player && (vehicle.team == team || vehicle.flagHolder))
            ghosts->ghostObject(vehicle.descriptor, kForcedVehiclePriority, true);
    return true;
}

void GameServer::takeScopedVehicles() {
    mScopedVehicles.clear();
    if (zarn::world::playerManager == nullptr || zarn::io::networkManager == nullptr) return;
    for (zarn::world::IPlayer* each : zarn::world::playerManager->getPlayers()) {
        QVPlayer* other = getQVPlayer(each);
        if (other == nullptr || !other->getIsAlive()) continue;
        zarn::world::IObject* vehicle = other->getVehicle();
        zarn::io::INetworkable* networkable = vehicle != nullptr ? vehicle->getNetworkable() : nullptr;
        if (networkable == nullptr || !networkable->getGhosted() || !(networkable->getBasePriority() > 0.0f)) continue;
        if (zarn::io::NetworkableDescriptor* descriptor =
                zarn::io::networkManager->getDescriptor(networkable->getNetworkId()))
            mScopedVehicles.push_back({other, other->getTeam(), other->getFlagHolder(), descriptor});
    }
}

void GameServer::updateGhostManager(ClientConnection* connection) {
    GhostManager* ghosts = connection != nullptr ? connection->getGhostManager() : nullptr;
    if (mNetServer == nullptr || ghosts == nullptr) return;
    ghosts->resetGhostStates();
    QVPlayer* player = connection->getPlayer();
    zarn::Mat4 view;
    if (player == nullptr || !cameraView(player, view)) return;
    VOSK_PROFILE_SECTION(GetRelevantObjects);
    getRelevantObjects(connection, view, viewDistance() + kScopingMargin);
}

void GhostManager::offerScopedObjects(ScopedObjects& objects, const ScopingView& view) {
    const float* priorities = objects.priorities(view);
    followScopedTable(objects);
    if (!objects.idsUnique()) return offerScopedObjectsInOrder(objects, priorities);
    const size_t words = (objects.slots() + 63) / 64;
    const uint64_t* offered = objects.offered();
    const uint64_t* held = mScopedHeld.data();
    // An offered slot's ghost stands for the slot's object under its id as ghostObject finds it;
    // it is offered as offerGhost does without keeping a higher priority: settled (the reset's
    // priority it would take is replaced at once), an update at the priority. These offers touch
    // nothing but their own ghosts, so they may come before those of the objects without one.
    // The ghosts settled: those of the held slots but the few not offered.
    // A held slot's ghost that is not offered and has not taken the reset takes the reset's
    // priority when it is next used, whatever it holds now; one that took the reset keeps its
    // priority through the offers.
    uint64_t settled[GhostTable::kWords];
    std::copy(std::begin(mScopedIds), std::end(mScopedIds), settled);
    bool someNew = false;
    mScopedKept.clear();
    for (size_t word = 0; word < words; ++word) {
        someNew = someNew || (offered[word] & ~held[word]) != 0;
        for (uint64_t bits = held[word] & ~offered[word]; bits != 0; bits &= bits - 1) {
            GhostObject* ghost = mScopedGhosts[word * 64 + static_cast<size_t>(__builtin_ctzll(bits))];
            settled[ghost->ghostId / 64] &= ~(uint64_t(1) << (ghost->ghostId % 64));
            if (mGhosts.settled(ghost)) mScopedKept.emplace_back(ghost, ghost->priority);
        }
    }
    mGhosts.settleIds(settled);
    // Eight slots at a time, every slot: a held slot's target is its ghost, any other's a ghost of
    // no stream's. Only a ghost that may be a removal can be anything but an update: those among
    // the offered become updates.
    GhostObject* const* targets = mScopedTargets.data();
    for (size_t first = 0; first < mScopedTargets.size(); first += kRun)
        offerRun(targets + first, priorities + first, std::make_index_sequence<kRun>());
    for (const auto& [ghost, priority] : mScopedKept) ghost->priority = priority;
    mGhosts.forEachRemovalAmong(settled, [](GhostObject* ghost) { ghost->action = GAUpdate; });
    if (someNew) offerNewScopedObjects(objects, priorities, offered);
}

void GhostManager::offerNewScopedObjects(const ScopedObjects& objects, const float* priorities,
                                         const uint64_t* offered) {
    std::vector<uint32_t>& places = mScopedNewPlaces;
    places.clear();
    for (size_t word = 0; word < mScopedHeld.size(); ++word)
        for (uint64_t bits = offered[word] & ~mScopedHeld[word]; bits != 0; bits &= bits - 1)
            places.push_back(objects.place(word * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    std::sort(places.begin(), places.end());
    for (const uint32_t place : places) {
        const uint32_t slot = objects.order()[place];
        ghostObject(objects.descriptor(slot), priorities[slot], false);
        linkScopedSlot(objects, slot);
    }
}

void GhostManager::offerScopedObjectsInOrder(const ScopedObjects& objects, const float* priorities) {
    for (size_t place = 0; place < objects.size(); ++place) {
        const uint32_t slot = objects.order()[place];
        const float priority = priorities[slot];
        if (!(priority > 0.0f)) continue;
        zarn::io::NetworkableDescriptor* descriptor = objects.descriptor(slot);
        GhostObject* ghost = mScopedGhosts[slot];
        if (ghost != nullptr && ghost->descriptor == descriptor && ghost->networkableId == descriptor->mId) {
            mGhosts.settle(ghost);
            ghost->action = GAUpdate;
            ghost->priority = priority;
        } else {
            ghostObject(descriptor, priority, false);
            linkScopedSlot(objects, slot);
        }
    }
}

void GhostManager::followScopedTable(const ScopedObjects& objects) {
    if (mScopedTable != objects.identity() || mScopedLogEnd < objects.logStart()) return findScopedGhosts(objects);
    const size_t slots = objects.slots();
    for (size_t slot = slots; slot < mScopedGhosts.size(); ++slot)
        if (const GhostObject* ghost = mScopedGhosts[slot]) unlinkScoped(ghost);
    mScopedGhosts.resize(roundedToRun(slots), nullptr);
    mScopedTargets.resize(roundedToRun(slots), &mScopedSink);
    mScopedHeld.resize((slots + 63) / 64, 0);
    for (size_t position = mScopedLogEnd; position < objects.logEnd(); ++position)
        if (const uint32_t slot = objects.loggedSlot(position); slot < slots) linkScopedSlot(objects, slot);
    mScopedLogEnd = objects.logEnd();
}

void GhostManager::findScopedGhosts(const ScopedObjects& objects) {
    const size_t slots = objects.slots();
    mScopedGhosts.assign(roundedToRun(slots), nullptr);
    mScopedTargets.assign(roundedToRun(slots), &mScopedSink);
    mScopedHeld.assign((slots + 63) / 64, 0);
    std::fill(std::begin(mScopedIds), std::end(mScopedIds), 0);
    mScopedSlotOf.assign(GhostTable::kSlots, 0);
    for (uint32_t slot = 0; slot < slots; ++slot) linkScopedSlot(objects, slot);
    mScopedTable = objects.identity();
    mScopedLogEnd = objects.logEnd();
}

void GhostManager::linkScopedSlot(const ScopedObjects& objects, uint32_t slot) {
    if (const GhostObject* old = mScopedGhosts[slot]) unlinkScoped(old);
    zarn::io::NetworkableDescriptor* descriptor = objects.descriptor(slot);
    GhostObject* ghost = descriptor != nullptr ? mGhosts.byNetworkId(objects.id(slot)) : nullptr;
    if (ghost == nullptr || ghost->descriptor != descriptor) return;
    unlinkScoped(ghost);
    mScopedGhosts[slot] = ghost;
    mScopedTargets[slot] = ghost;
    mScopedHeld[slot / 64] |= uint64_t(1) << (slot % 64);
    mScopedIds[ghost->ghostId / 64] |= uint64_t(1) << (ghost->ghostId % 64);
    mScopedSlotOf[ghost->ghostId] = slot + 1;
}

void GhostManager::unlinkScoped(const GhostObject* ghost) {
    if (ghost->ghostId >= mScopedSlotOf.size()) return;
    const uint32_t entry = mScopedSlotOf[ghost->ghostId];
    if (entry == 0) return;
    const uint32_t slot = entry - 1;
    mScopedGhosts[slot] = nullptr;
    mScopedTargets[slot] = &mScopedSink;
    mScopedHeld[slot / 64] &= ~(uint64_t(1) << (slot % 64));
    mScopedIds[ghost->ghostId / 64] &= ~(uint64_t(1) << (ghost->ghostId % 64));
    mScopedSlotOf[ghost->ghostId] = 0;
}

void GameServer::addScopableGhost(zarn::io::NetworkableDescriptor* descriptor) {
    if (descriptor == nullptr) return;
    // A dynamic object the server registers takes part in ghosting from now on (until something
    // switches its ghosting off); the scoping offers only objects so marked.
    if (zarn::io::INetworkable* component = descriptorComponent(descriptor)) component->setGhosted(true);
    const float radius = viewDistance() + kNewObjectScopingMargin;
    const zarn::Vec3 unused(0.0f, 0.0f, 0.0f);
    for (auto& [id, client] : mClients) {
        ClientConnection* connection = client.connection.get();
        if (connection == nullptr || !connection->getDatabaseSent() || connection->getGhostManager() == nullptr)
            continue;
        QVPlayer* player = connection->getPlayer();
        zarn::Mat4 view;
        if (player == nullptr || !cameraView(player, view)) continue;
        if (zarn::rend::IRenderView* renderView = player->getRenderView()) renderView->setTransformation(view);
        const float priority =
            calculateObjectPriority(descriptor, viewThreshold(player), player, view, unused, radius, radius * radius);
        if (priority > 0.0f) connection->getGhostManager()->ghostObject(descriptor, priority, false);
    }
}

void GameServer::addStaticGhosts(ClientConnection* connection) {
    GhostManager* ghosts = connection != nullptr ? connection->getGhostManager() : nullptr;
    if (ghosts == nullptr || zarn::io::networkManager == nullptr) return;
    for (auto& [id, descriptor] : zarn::io::networkManager->getStaticDescriptors())
        if (descriptor != nullptr) ghosts->ghostObject(descriptor, kStaticGhostPriority, false);
}

void GameServer::addStaticGhost(zarn::io::NetworkableDescriptor* descriptor) {
    if (descriptor == nullptr) return;
    for (auto& [id, client] : mClients)
        if (client.connection && client.connection->getDatabaseSent())
            if (GhostManager* ghosts = client.connection->getGhostManager())
                ghosts->ghostObject(descriptor, kStaticGhostPriority, false);
}

void GameServer::removeGhost(zarn::io::NetworkableDescriptor* descriptor) {
    if (descriptor == nullptr) return;
    for (auto& [id, client] : mClients)
        if (client.connection)
            if (GhostManager* ghosts = client.connection->getGhostManager()) ghosts->removeGhostObject(descriptor);
}

void GameServer::confirmGhost(int connectionId, uint16_t networkId) {
    ClientConnection* connection = getClient(connectionId);
    if (connection == nullptr || zarn::io::networkManager == nullptr) return;
    if (zarn::world::IPlayerObject* object = playerObjectOf(zarn::io::networkManager->getObject(networkId)))
        updateGhostable(connection, object, true);
}

void GameServer::updateGhostable(ClientConnection* connection, zarn::world::IPlayerObject* object, bool add) {
    GhostManager* ghosts = connection != nullptr ? connection->getGhostManager() : nullptr;
    if (ghosts == nullptr || object == nullptr) return;
    if (zarn::io::INetworkable* networkable = object->getNetworkable()) {
        const uint16_t id = networkable->getNetworkId();
        if (id != 0) {
            if (add)
                ghosts->addGhostable(id);
            else
                ghosts->removeGhostable(id);
        }
    }
    for (zarn::world::IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling()) {
        zarn::world::IPlayerObject* playerObject = playerObjectOf(child);
        if (playerObject == nullptr) break;
        updateGhostable(connection, playerObject, add);
    }
}

void GameServer::confirmReset(int connectionId) {
    ClientConnection* connection = getClient(connectionId);
    if (connection == nullptr) return;
    zarn::streamLog() << "conn:" << connectionId << " Ghosting is enabled";
    connection->setGhostingEnabled(true);
}

bool GameServer::isGhostConfirmed(int connectionId, uint16_t networkId) const {
    const ClientConnection* connection = getClient(connectionId);
    return connection != nullptr && connection->getGhostManager() != nullptr &&
           connection->getGhostManager()->isGhostable(networkId);
}

bool GameServer::isResetConfirmed(int connectionId) const {
    const ClientConnection* connection = getClient(connectionId);
    return connection != nullptr && connection->getGhostingEnabled();
}

bool GameServer::updatePlayerControlObject(ClientConnection* connection) {
    QVPlayer* player = connection != nullptr ? connection->getPlayer() : nullptr;
    GhostManager* ghosts = connection != nullptr ? connection->getGhostManager() : nullptr;
    if (player == nullptr || ghosts == nullptr || mFrameCount <= 0) return false;
    return ghosts->updatePlayerControlObject(player, mFrameCount);
}

void GameServer::drawGhostPriorities(zarn::fx::IFont* font, int connectionId) {
    ClientConnection* connection = getClient(connectionId);
    if (connection == nullptr || connection->getGhostManager() == nullptr || zarn::world::playerManager == nullptr)
        return;
    QVPlayer* local = getQVPlayer(zarn::world::playerManager->getLocalHumanPlayer());
    zarn::Mat4 view;
    if (local == nullptr || !cameraView(local, view)) return;
    connection->getGhostManager()->renderPriorities(font, view, viewThreshold(local));
}

}  // namespace vosk::qv
