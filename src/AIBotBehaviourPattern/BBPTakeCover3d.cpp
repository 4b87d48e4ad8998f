#include "AIBotBehaviourPattern/BBPTakeCover3d.h"

#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPARoll3d.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotBehaviourPattern/CoverPlanParts.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kEvasionPath = "AIBotBehaviourPattern/BBPTakeCover3d";
// Three quarters of a full turn.
constexpr float kEvasiveRollAngle = 4.712389f;
// The height above the ground the roll and the flight keep.
constexpr float kEvasionMinAltitude = 100.0f;
// The flight ends within a quarter of the top speed of the target.
constexpr float kEvasionArrivalShare = 0.25f;

}  // namespace

BBPTakeCover3d::Evasion BBPTakeCover3d::evasionSide(const zarn::Vec3& facing, float draw) {
    const zarn::Vec2 normal(facing.z, -facing.x);
    if (draw <= 0.5f) return {normal, 0};
    return {zarn::Vec2(-normal.x, -normal.y), 1};
}

BotScript* BBPTakeCover3d::createPlan(Bot* bot) {
    if (bot == nullptr) return nullptr;
    // A behaviour that is not initiated drops its plan.
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    // Only the main bot kind plans.
    if (bot->getBotType() != 0)
        reportAIAssertion(kEvasionPath, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    // Its own plan goes on, whatever it holds.
    if (BotScript* held = bot->hasPlan() ? bot->getPlan() : nullptr; held != nullptr && held->getCreatorId() == getId())
        return held;
    // Else a new plan.
    destroyPlan(bot);
    freshContext(bot);
    // What the plan needs; a bot that flies no aircraft gets none.
    Information* aircraft = vehicleOf(bot);
    if (aircraft == nullptr) {
        zarn::streamDebug() << "No info";
        return nullptr;
    }
    const AITemplateMobile* mobile = requiredMobileTemplate(*aircraft);
    if (mobile == nullptr) return nullptr;
    const AITemplateControlInfo* control = requiredControlTemplate(*aircraft);
    if (control == nullptr) return nullptr;
    // The side, and the target two turn radii along it at the present height.
    const Evasion evasion = evasionSide(aircraft->getFaceing(), zarn::Rand.getUniform());
    const float reach = 2.0f * mobile->turnRadius;
    zarn::Pos3 target = aircraft->getPosition();
    target.x += evasion.side.x * reach;
    target.z += evasion.side.y * reach;
    const float speed = mobile->maxSpeed;
    const unsigned long long drive = widenedControls(control->getDriveControls());
    // The plan: a serial of the reset and the flight to the evasion point.
    const int id = getId();
    auto* root = reportedNode(new (std::nothrow) BAPCombinerSerial(id));
    if (root == nullptr) return nullptr;
    root->addStatement(reportedNode(new (std::nothrow) BAPAResetControls(false, true, true, id)));
    root->addStatement(reportedNode(new (std::nothrow) BAPARoll3d(bot, evasion.rollDirection, kEvasiveRollAngle, speed,
                                                                  reportedNode(new (std::nothrow) BAPConFalse), drive,
                                                                  kEvasionMinAltitude, id)));
    root->addStatement(reportedNode(new (std::nothrow) BAPAMoveTo3d(
        bot, target, target, speed, speed,
        reportedNode(new (std::nothrow) BAPConPosition(target, speed * kEvasionArrivalShare)), drive,
        kEvasionMinAltitude, id)));
    // The bot holds the plan.
    return adopt(root);
}

}  // namespace vosk::qv::ai
