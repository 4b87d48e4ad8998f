/*
 * Makes a bot look and sense in a stored direction, and turns a turnable vehicle that cannot aim
 * its view there. init stores the normalised direction for a bot. createPlan calls prepare, which
 * either names a running plan to keep or fills the scouting data; addScanning then puts the look
 * and the sense into a group, and scoutingRoot wraps the body together with the direction. A later
 * prepare compares that direction with the newly stored one.
 */
#include "AIBotBehaviourPattern/BBPScout.h"

#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPALookInDir.h"
#include "AIBotActionPlan/Actions/BAPASense.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsDirection.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Conditions/BAPCConLookDeviation.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidYawAiming.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Interrupts/BAPICScout.h"
#include "AIBotActionPlan/Wrappers/BAPIWScout.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIBotBehaviourPattern/BBPScoutInfantery.h"
#include "AIBotBehaviourPattern/CoverPlanParts.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kScoutPath = "AIBotBehaviourPattern/BBPScout";
// A running plan is kept for a direction whose dot product with its own is above this.
constexpr float kSameDirection = 0.95f;
// The sense starts once the view is within 10 degrees of the direction, on the ground plane.
constexpr float kSenseDeviation = 0.1745329f;
// A vehicle turns until it faces the direction within 5 degrees.
constexpr float kScoutTurnDeviation = 0.0872665f;

}  // namespace

BBPScout::BBPScout(int id) : BBPPattern(id), mDirections(slots().table(zarn::Vec3(0.0f, 0.0f, 0.0f))) {}

void BBPScout::init(const zarn::Vec3& direction, Bot* bot) {
    const int i = slots().index(bot);
    // Returns before setInitiated, so a bot without a slot is not marked here.
    if (i < 0) return;
    mDirections[size_t(i)] = zarn::normalisedByEngineRule(direction);
    setInitiated(bot, true);
}

zarn::Vec3 BBPScout::getDirection(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mDirections[size_t(i)] : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

// True means that scouting is filled and a new plan has to be built. False means the caller
// returns kept: the running plan, or null when there is nothing to plan. After a false, scouting
// may be only partly filled and must not be used.
bool BBPScout::prepare(Bot* bot, bool releaseVehicle, BotScript*& kept, Scouting& scouting) {
    kept = nullptr;
    if (bot == nullptr) return false;
    // A behaviour that is not initiated drops its plan.
    if (dropPlanIfNotInitiated(bot)) return false;
    // Only the main bot kind plans.
    if (bot->getBotType() != 0)
        reportAIAssertion(kScoutPath, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    // Every call, also one that keeps the plan.
    if (releaseVehicle) bot->resetAllControls(true, false, true);
    const int i = slots().index(bot);
    if (i < 0) return false;
    scouting.direction = mDirections[size_t(i)];
    // The plan it made before is kept, aimed at the new direction.
    if (BotScript* held = bot->hasPlan() ? bot->getPlan() : nullptr;
        held != nullptr && held->getCreatorId() == getId()) {
        auto* root = static_cast<BAPStatement*>(held);
        auto* info = root->getId() == BAPSTInfoWrapper ? static_cast<BAPInfoWrapper*>(root) : nullptr;
        auto* wrapper = info != nullptr && info->getInfoType() == 5 ? dynamic_cast<BAPIWScout*>(info) : nullptr;
        // For unit vectors the dot product is the cosine of the angle between them, so 0.95 is
        // about 18 degrees: 10 degrees off (0.98) keeps the plan, 30 degrees off (0.87) rebuilds
        // it. The held plan is returned as it stands, with the direction it was built for.
        if (wrapper != nullptr && wrapper->getTargetDir().dot(scouting.direction) > kSameDirection) {
            kept = held;
            return false;
        }
    }
    // Else a new plan.
    destroyPlan(bot);
    // Renewed only after the old plan is destroyed, because its yaw condition was given pointers
    // to variables placed in this context.
    freshContext(bot);
    // A bot that controls nothing known, or nothing with controls, gets no plan.
    scouting.record = vehicleOf(bot);
    if (scouting.record == nullptr) {
        zarn::streamDebug() << "No info";
        return false;
    }
    const AITemplateControlInfo* control = requiredControlTemplate(*scouting.record);
    if (control == nullptr) return false;
    scouting.look = widenedControls(control->getLookControls());
    scouting.drive = widenedControls(control->getDriveControls());
    return true;
}

void BBPScout::addScanning(BAPCombiner& group, const Scouting& scouting) const {
    const int id = getId();
    group.addStatement(reportedNode(new (std::nothrow) BAPICScout));
    // The look is made first because the sense's start condition refers to this very node; sharing
    // one group keeps the two together. The never condition keeps the look from ending by itself.
    auto* look = reportedNode(new (std::nothrow) BAPALookInDir(
        scouting.direction, 0.0f, reportedNode(new (std::nothrow) BAPConFalse), scouting.look, id));
    group.addStatement(look);
    group.addStatement(reportedNode(
        new (std::nothrow) BAPASense(reportedNode(new (std::nothrow) BAPCConLookDeviation(look, kSenseDeviation, true)),
                                     reportedNode(new (std::nothrow) BAPConFalse), id)));
}

BotScript* BBPScout::createPlan(Bot* bot) {
    BotScript* kept = nullptr;
    Scouting scouting;
    if (!prepare(bot, true, kept, scouting)) return kept;
    const int id = getId();
    // A record without the mobile plug-in counts as not turnable, and its template is not asked
    // for.
    const auto* mobile =
        scouting.record->getPlugIn(IPTMobile) != nullptr ? mobileTemplateOf(*scouting.record) : nullptr;
    const bool turnable = mobile != nullptr && mobile->isTurnable();
    auto* body = reportedNode(new (std::nothrow) BAPCombinerParallel(id));
    if (body == nullptr) return nullptr;
    // Runs beside the scanning and releases movement only, so it does not disturb the look.
    body->addStatement(reportedNode(new (std::nothrow) BAPAResetControls(true, false, false, id)));
    auto* scanning = reportedNode(new (std::nothrow) BAPCombinerParallel(id));
    if (scanning != nullptr) addScanning(*scanning, scouting);
    if (!turnable) {
        body->addStatement(scanning);
    } else {
        // While the camera cannot yaw to the direction, the vehicle turns towards it.
        BAPContext* context = bot->getScriptContext();
        // The yaw condition gets pointers to these variables, so they have to live as long as the
        // plan's nodes; they are handed to the context rather than to the plan.
        auto* valid = reportedNode(new (std::nothrow) BAPVariable<bool>(context, true));
        auto* direction = reportedNode(new (std::nothrow) BAPVariable<zarn::Vec3>(context, scouting.direction));
        if (context != nullptr) {
            if (valid != nullptr) context->addVariable(valid);
            if (direction != nullptr) context->addVariable(direction);
        }
        auto* turn = reportedNode(new (std::nothrow) BAPATurnTowardsDirection(
            scouting.direction, kScoutTurnDeviation, reportedNode(new (std::nothrow) BAPConFalse), scouting.drive, id));
        body->addStatement(
            reportedNode(new (std::nothrow) BAPFlowCIf(reportedNode(new (std::nothrow) BAPConObjectValidYawAiming(
                                                           BAPConObjectValidYawAiming::kOwnVehicle, valid, direction)),
                                                       scanning, turn, id, true)));
    }
    return scoutingRoot(body, scouting);
}

// Takes the body over: it goes into the root or is destroyed here, so callers must not touch it
// afterwards. It must not be null, as the failure path calls it; createPlan returns earlier in
// that case.
BotScript* BBPScout::scoutingRoot(BAPStatement* body, const Scouting& scouting) {
    auto* root = reportedNode(new (std::nothrow) BAPIWScout(scouting.direction, body, getId()));
    if (root == nullptr) {
        body->destroyByOwner(nullptr);
        return nullptr;
    }
    return adopt(root);
}

}  // namespace vosk::qv::ai
