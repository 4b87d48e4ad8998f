#pragma once
// One paint of the in-game map: its screen mapping, the centre it paints around, the local player
// with what he controls, and what the steps gather for the notices after them.
#include <cmath>

#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "QvMenu/MenuMapNode.h"

namespace vosk::zarn::world {
class IPlayerControlObject;
}

namespace vosk::qv {

namespace map_node {

// The player's record's team (0 without one) and life.
inline int teamOf(zarn::world::IPlayer* player) {
    zarn::world::IGamePlayer* record = zarn::world::gamePlayerOf(player);
    return record != nullptr ? record->getTeam() : 0;
}
inline bool aliveOf(zarn::world::IPlayer* player) {
    zarn::world::IGamePlayer* record = zarn::world::gamePlayerOf(player);
    return record != nullptr && record->getIsAlive();
}
// The distance between the two objects' places.
inline float distanceOf(const zarn::world::IObject* a, const zarn::world::IObject* b) {
    const zarn::Mat4& p = a->getAbsoluteTransformation();
    const zarn::Mat4& q = b->getAbsoluteTransformation();
    const float dx = p[12] - q[12], dy = p[13] - q[13], dz = p[14] - q[14];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace map_node

struct MenuMapNode::PaintFrame {
    mosk::System* system = nullptr;
    mosk::Rectangle* rectangle = nullptr;
    mosk::EffectPipe* pipe = nullptr;
    // A00, A01 | cx, A10 | A11, cy.
    float matrix[3][2] = {};
    float cu = 0, cv = 0;
    zarn::world::IPlayer* local = nullptr;
    zarn::world::IObject* controlled = nullptr;
    zarn::world::IPlayerControlObject* seat = nullptr;
    int team = 0;
    bool alive = false;
    bool medicShown = false;
    bool engineerShown = false;
    bool axisLiving = false;
    bool alliedLiving = false;
    int axisSum = 0;
    int alliedSum = 0;
};

}  // namespace vosk::qv
