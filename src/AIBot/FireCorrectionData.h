#pragma once
// What a bot learned from its last shots at its current target: whether the last one hit, where
// it missed, the correction of the aim and the points the shot passed. The bot keeps one; the
// plan interpreter's aiming reads and writes it through the bot's interface.
#include <cstdint>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

// One per bot: the outcome of its last shot at its current target.
struct FireCorrectionData {
    uint32_t lastProjectile = 0;
    bool hit = true;
    bool mayFire = true;
    bool shotFired = false;
    zarn::Vec3 firingPosition{0.0f, 0.0f, 0.0f};
    zarn::Vec3 missPosition{0.0f, 0.0f, 0.0f};
    zarn::Vec3 shotDirection{0.0f, 0.0f, 0.0f};
    zarn::Vec3 aimCorrection{0.0f, 0.0f, 0.0f};
    zarn::Vec3 aimedAt{0.0f, 0.0f, 0.0f};
    float missTime = -1.0f;
    zarn::world::IObject* target = nullptr;
    bool missPending = false;
    bool passedPoint = false;
    zarn::Vec3 pointBefore{0.0f, 0.0f, 0.0f};
    zarn::Vec3 pointAfter{0.0f, 0.0f, 0.0f};
    zarn::Vec3 targetPoint{0.0f, 0.0f, 0.0f};
    float maxHeight = 0.0f;

    // Starts over for the target of the information handle.
    void newTarget(unsigned int handle) {
        missTime = -1.0f;
        mayFire = true;
        hit = true;
        shotFired = true;
        Information* information = informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
        aimCorrection = zarn::Vec3(0.0f, 0.0f, 0.0f);
        AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
        target = object != nullptr ? object->getObject() : nullptr;
    }
};

}  // namespace vosk::qv::ai
