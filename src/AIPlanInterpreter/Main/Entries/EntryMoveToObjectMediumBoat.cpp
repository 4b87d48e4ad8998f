/*
 * Carries a boat towards an object, one step per call. Once the object resolves and a next point
 * is found, mediumStep and turnedForward give a heading limited by how far the boat can turn, and
 * the boat advances along that heading before placeBoatHull sets the hull.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumBoat.h"

#include <cmath>

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMediumBoatObjectPath = "AIPlanInterpreter/EntryMoveToObjectMediumBoat";
}  // namespace

bool EntryMoveToObjectMediumBoat::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    BAPAMoveToObject* move = nullptr;
    zarn::world::IObject* body = nullptr;
    bool result = true;
    AIObject* object =
        beginCarriedMove(statement, bot, kMediumBoatObjectPath, false, move, body, success, finished, result);
    if (object == nullptr) return result;
    reportUnlessCapable(*object, AOKMobile, kMediumBoatObjectPath, __LINE__, "botObject->isMobile()", "No mobile bot");
    reportUnlessCapable(*object, AOKPhysical, kMediumBoatObjectPath, __LINE__, "botObject->isPhysical()",
                        "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kMediumBoatObjectPath, __LINE__);
    if (resolvedInformation(move->getObject()) == nullptr) {
        // A lost object counts as a completed move, so success and finished are both set.
        success = true;
        finished = true;
        return true;
    }
    const zarn::Pos3& position = vehicleInformationOf(bot)->getPosition();
    const zarn::Vec2 p(position.x, position.z);
    zarn::Vec2 d(0.0f, 0.0f);
    float r = 0.0f;
    if (!nextMediumPoint(*move, bot, p, d, r, success, finished)) return true;
    if (arrivedAt(*move, r)) {
        // Near the object the boat holds its place with the statement still open, ready to follow
        // if the object moves away.
        finished = false;
        return true;
    }
    const MediumStep step = mediumStep(*object, *body, d, r, 0.6f);
    const zarn::Vec3 g =
        turnedForward(step.f, zarn::Vec3(step.dn.x, 0.0f, step.dn.y), step.headingError, step.turnLimit);
    zarn::Pos3 at = position;
    // The offset was measured from this same position, so adding it whole lands the boat on the
    // point, whatever its heading.
    if (r < step.length) {
        at.x += d.x;
        at.z += d.y;
    } else {
        // Advancing along the turned heading g makes the boat follow a curve while its turn is
        // limited. With g = (0.6, 0, 0.8) and a step of 2 it moves by 1.2 in x and 1.6 in z.
        at.x += step.length * g.x;
        at.z += step.length * g.z;
    }
    placeBoatHull(*object, bot, step.frame, at, g, step.clearance, *move);
    return true;
}

}  // namespace vosk::qv::ai
