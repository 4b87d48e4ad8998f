/*
 * Builds the cover label for a danger given as an object.
 */
#include "AIBotActionPlan/Wrappers/BAPIWTakeCover.h"

#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

BAPIWTakeCover::BAPIWTakeCover(unsigned int dangerObject, BAPStatement* statement, int creatorId)
    : BAPInfoWrapper(statement, creatorId), mDangerObject(dangerObject), mHasInfoHandle(true) {
    takeStatement();
    // The position is read once and does not follow the object; if the lookup finds nothing it
    // stays at the origin, while hasInfoHandle() is still true.
    if (Information* danger =
            informationManager != nullptr ? informationManager->getInformation(dangerObject) : nullptr)
        mDangerPosition = danger->getPosition();
}

}  // namespace vosk::qv::ai
