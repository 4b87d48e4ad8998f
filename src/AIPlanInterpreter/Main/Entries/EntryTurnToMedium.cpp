/*
 * Turns a vehicle by writing its frame directly, with physics stopped and no use of the player
 * inputs. The direction comes from the statement and the nose from the vehicle's transformation;
 * while the angle between them exceeds the allowed deviation, a new nose is built, tilted to the
 * ground and written. The last direction and speed are stored on the statement whether or not the
 * vehicle was turned.
 */
#include "AIPlanInterpreter/Main/Entries/EntryTurnToMedium.h"

#include <algorithm>
#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "AIUtils/PlaneTools.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kTurnMediumPath = "AIPlanInterpreter/EntryTurnToMedium";
// This is 0.225 degrees and is not scaled by time, so a quarter turn takes about 400 calls however
// long each step lasts.
constexpr float kTurnStep = 0.003926991f;  // pi / 800
}  // namespace

bool EntryTurnToMedium::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kTurnMediumPath, __LINE__);
    auto* turn = cachedCast<BAPATurn>(statement);
    if (const MoveStart start = startVehicleMove(turn, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = vehicleInformationOf(bot);
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    // The tests run from left to right, so info is dereferenced only once object is known to be
    // set, which implies info is too.
    if (object == nullptr || object->getObject() == nullptr || !hasDriveParts(*info)) {
        success = false;
        finished = true;
        return true;
    }
    reportUnlessCapable(*object, AOKPhysical, kTurnMediumPath, __LINE__, "pInfo->getObject()->isPhysical()",
                        "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, info->getSide(), kTurnMediumPath, __LINE__, false);
    const zarn::Vec3 wanted = turn->getDirection(success);
    if (!success) {
        finished = true;
        return true;
    }
    // The angle from the nose to the direction, positive to the left.
    const zarn::Mat4& m = info->getTransformation();
    const zarn::Vec2 w = normalised2d(zarn::Vec2(wanted.x, wanted.z));
    const zarn::Vec2 forward = normalised2d(zarn::Vec2(m[8], m[10])), right = normalised2d(zarn::Vec2(m[0], m[2]));
    // For directions ahead, the side comes from the right axis: 90 degrees to the right gives a
    // product of 1, acos 0 and so -90 degrees, while straight ahead gives 0. The inner clamp keeps
    // rounding from taking acos out of its domain.
    float a =
        std::clamp(std::acos(std::clamp(dot2d(w, right), -1.0f, 1.0f)) - kHalfPiFloat, -kHalfPiFloat, kHalfPiFloat);
    if (dot2d(w, forward) < 0.0f) a += signOf(a) * kHalfPiFloat;
    if (std::fabs(a) > turn->getAllowedDeviation()) {
        // The nose starts as the wanted direction itself and is replaced by a turned one only when
        // more than a step remains, so the last step lands on the direction instead of swinging
        // past it.
        zarn::Vec3 nose(w.x, 0.0f, w.y);
        if (std::fabs(a) > kTurnStep) zarn::rotateXZ(zarn::Vec3(m[8], m[9], m[10]), nose, signOf(a) * kTurnStep);
        const zarn::Pos3 at = info->getPosition();
        zarn::Vec3 normal;
        float e = 0.0f;
        // The normal has to be fetched before the frame is built, since tiltedFrame leans the hull
        // by it; the position itself stays as it was.
        groundBeneath(bot, at.x, at.z, normal, e);
        writeCarriedFrame(*object, bot, tiltedFrame(m, nose, normal, at), *turn, "vehicle");
    }
    turn->setLastDir(zarn::Vec3(m[8], m[9], m[10]));
    const auto* mobile = static_cast<const IPIMobile*>(info->getPlugIn(IPTMobile));
    turn->setLastSpeed(mobile != nullptr ? mobile->getSpeedMagnitude() : 0.0f);
    return true;
}

}  // namespace vosk::qv::ai
