#include "AIPlanInterpreter/Main/Entries/EntryMoveToLightSoldier.h"

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/InfanteryControl.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kLightSoldierPath = "AIPlanInterpreter/EntryMoveToLightSoldier";
}  // namespace

bool EntryMoveToLightSoldier::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kLightSoldierPath, __LINE__);
    BAPAMoveTo* move = nullptr;
    zarn::world::IObject* body = nullptr;
    bool result = true;
    AIObject* object = beginCarriedMove(statement, bot, kLightSoldierPath, true, move, body, success, finished, result);
    if (object == nullptr) return result;
    Information& info = *vehicleInformationOf(bot);
    reportUnlessCapable(*object, AOKPhysical, kLightSoldierPath, __LINE__, "info->getObject()->isPhysical()",
                        "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, info.getSide(), kLightSoldierPath, __LINE__, false);
    // It walks its route's local points, the legs laid round the obstacles, and only without them
    // straight at its strategic point; off both (or beyond its strategic path) it stands still.
    LightTarget target;
    if (!lightTargetOf(*bot, target)) {
        success = true;
        return true;
    }
    zarn::Pos3 at = info.getPosition();
    const zarn::Mat4& frame = info.getTransformation();
    // The pose: the fire coming in counts as the attackers, the keys take the soldier there.
    IAIEnvironment* environment = IAIEnvironment::getInstance();
    const float incoming = environment != nullptr ? float(environment->getIncommingFire(bot).size()) : 0.0f;
    const float control = environment != nullptr ? environment->getControl(bot) : 0.0f;
    const float now = IAITimer::getInstance() != nullptr ? IAITimer::getInstance()->getGameTime() : 0.0f;
    const int wanted = move->computeCurrentPose(incoming, control, now, at);
    const int pose = object->getSoldierPose();
    // The keys' routine reports each call; on every light step that is once per statement.
    success = infanteryPose(*bot->getPlayerInput(), static_cast<SoldierPose>(pose), static_cast<SoldierPose>(wanted),
                            move->firstReportOf(kFaultPoseByKeys));
    reportRoughLightMove(*move, kLightSoldierPath, __LINE__);
    zarn::Vec3 normal;
    const zarn::Vec2 u = lightWalkStep(bot, *object, frame, target,
                                       aiTimeStep() * topSpeedOf(*object) * poseSpeedFactor(pose), at, normal);
    if (writeCarriedFrame(*object, bot, uprightFrame(frame, zarn::Vec3(u.x, 0.0f, u.y), at), *move, "soldier"))
        move->setStatus(0);
    return true;
}

}  // namespace vosk::qv::ai
