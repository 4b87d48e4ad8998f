// The name tags' search for the player the local player looks at, over the player records.
#include "RERiruVodOrez/Program/Nametags.h"

#include <algorithm>
#include <cmath>

#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

namespace {

using zarn::Vec3;
using zarn::world::IObject;
using zarn::world::IPlayer;
using zarn::world::IPlayerControlObject;

float tagDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The first object from the given one up its parent chain that is a player-control object.
IPlayerControlObject* controlObjectUpwards(IObject* object) {
    for (IObject* at = object; at != nullptr; at = at->getParent()) {
        auto* control = static_cast<IPlayerControlObject*>(at->queryInterface(zarn::world::IID_IPlayerControlObject));
        if (control != nullptr) return control;
    }
    return nullptr;
}

// The sum is capped at 1. Update takes its decay off first, so with t = 0.5 a value of 0.4 drops
// to 0.35 and then rises to 0.85 for the player looked at.
void raiseVisibility(IPlayer* player, float t) {
    if (QVPlayer* record = getQVPlayer(player))
        record->setNameTagScopeValue(std::min(1.0f, record->getNameTagScopeValue() + t));
}

}  // namespace

void Nametags::Update(float frameTime) {
    zarn::world::IPlayerManager* players = zarn::world::playerManager;
    if (players == nullptr) return;
    // Time is gathered before the due test, so a call that is not due still counts; only a missing
    // player manager loses the frame's time.
    mElapsedTime += frameTime;
    if (!mUpdateDue) return;
    const float t = mElapsedTime;
    IPlayer* local = players->getLocalHumanPlayer();
    for (IPlayer* player : players->getPlayers()) {
        // The local player's own record takes no part in the decay.
        if (player == local) continue;
        QVPlayer* record = getQVPlayer(player);
        if (record == nullptr) continue;
        // With t = 0.25 a timer of 1.0 falls to 0.5, while a scope value of 1.0 falls only to
        // 0.975: the timer fades twenty times as fast.
        record->setNameTagTimer(std::max(0.0f, record->getNameTagTimer() - 2.0f * t));
        record->setNameTagScopeValue(std::max(0.0f, record->getNameTagScopeValue() - t / 10.0f));
    }
    // This has to stay between the decay and the reset: it reads mElapsedTime as the gain, which
    // would be 0 after the reset.
    getPlayerInScoop();
    mElapsedTime = 0.0f;
    mUpdateDue = false;
}

void Nametags::getPlayerInScoop() {
    zarn::world::IPlayerManager* players = zarn::world::playerManager;
    QVPlayer* local = players != nullptr ? getQVPlayer(players->getLocalHumanPlayer()) : nullptr;
    zarn::rend::IRenderView* view = local != nullptr ? local->getRenderView() : nullptr;
    // Without a local player's render view there is no line of sight to follow, and without the
    // object manager nothing to test it against.
    if (view == nullptr || zarn::world::objectManager == nullptr) return;
    const float t = mElapsedTime;

    // Elements 8 to 10 serve as the view direction and 12 to 14 as the eye's position. The ray is
    // an offset from the start, not an end point: with a unit direction and a scope distance of
    // 300 it covers 1 to 301 units from the eye.
    const zarn::Mat4& m = view->getTransformation();
    const Vec3 forward(m[8], m[9], m[10]);
    const Vec3 start(m[12] + forward.x, m[13] + forward.y, m[14] + forward.z);
    const Vec3 ray(forward.x * mNameTagDistanceScope, forward.y * mNameTagDistanceScope,
                   forward.z * mNameTagDistanceScope);

    IObject* hit = nullptr;
    Vec3 hitPosition(0, 0, 0), hitNormal(0, 0, 0);
    int value = 0;
    zarn::world::ObjectFlagPredicator flagged(0x200);
    if (!zarn::world::objectManager->intersectLine(hit, hitPosition, hitNormal, value, zarn::Pos3(start), ray,
                                                   &flagged) ||
        hit == nullptr)
        return;
    // Measured from the ray's start, as the terrain's distance is below, so that the two can be
    // compared.
    const float objectDistance = tagDistance(hitPosition, start);
    // Terrain struck at 40 units hides an object struck at 60; at equal distances the object still
    // counts. Without a terrain, or one that offers no vector collider, the object's hit stands.
    if (zarn::geom::terrainBase != nullptr) {
        const auto* collider = static_cast<const zarn::geom::IVectorCollider*>(
            zarn::geom::terrainBase->queryInterface(zarn::geom::IID_IVectorCollider));
        Vec3 terrainHit(0, 0, 0);
        if (collider != nullptr && vectorCollider(m, collider, start, ray, terrainHit) &&
            tagDistance(terrainHit, start) < objectDistance)
            return;
    }

    // The ray may strike a part of a composite object. The class test below needs the template of
    // the whole, so the search moves up to the root parent first; an object that is not composite
    // is tested as it is.
    IObject* root = hit;
    if (hit->queryInterface(zarn::world::IID_ICompositeObject) != nullptr) root = zarn::world::getRootParent(hit);
    if (root == nullptr || root->getTemplate() == nullptr) return;
    const uint32_t classId = root->getTemplate()->getClassID();
    // Only these two template classes lead to players; a hit on another class changes no record.
    if (classId == zarn::world::CID_QVSoldierTemplate) {
        IPlayerControlObject* soldier = controlObjectUpwards(root);
        if (soldier != nullptr && soldier->getOccupingPlayer() != nullptr)
            raiseVisibility(soldier->getOccupingPlayer(), t);
    } else if (classId == zarn::world::CID_PlayerControlObjectTemplate) {
        IPlayerControlObject* vehicle = controlObjectUpwards(root);
        if (vehicle == nullptr) return;
        // Each occupied seat gains the full t, not a share of it: with t = 0.5 a driver and a
        // gunner both rise by 0.5, each up to the cap.
        for (const auto& [position, part] : vehicle->getPcos())
            if (part != nullptr && part->isOccupied() && part->getOccupingPlayer() != nullptr)
                raiseVisibility(part->getOccupingPlayer(), t);
    }
}

}  // namespace vosk::qv
