#pragma once
// One paint of the in-game map: its screen mapping, the centre it paints around, the local player
// with what he controls, and what the steps gather for the notices after them.
#include "QvMenu/MenuMapNode.h"

namespace vosk::zarn::world {
class IPlayerControlObject;
}

namespace vosk::qv {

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
