/*
 * Keeps one flag per bot that says whether a generator is ready for it, and holds the shared steps
 * for reusing, dropping and handing over the bot's plan. BotSlots turns a bot into a table index,
 * and an index of -1 makes flag reads false and flag writes do nothing. A plan passed through
 * adopt gets the generator as its owner, and destroyPlan later ends it under that same ownership.
 * The remaining helpers read speed, controls and radius from the vehicle's record, with 0 for what
 * is missing.
 */
#include "AIBotBehaviourPattern/PlanGenerator.h"

#include <new>

#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIBot/Waypoints.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIBotBehaviourPattern/ControlMask.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BotScriptDebugger.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
// The kind a main bot answers.
constexpr int kBotMainKind = 0;
}  // namespace

BotSlots::BotSlots(const char* ownerKind, int ownerId) : mOwnerKind(ownerKind), mOwnerId(ownerId) {
    // Without settings the size is 0, and every id is then outside the tables.
    const int count = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    mSize = count > 0 ? size_t(count) : 0;
}

int BotSlots::index(const Bot* bot) const { return bot == nullptr ? -1 : indexOfId(bot->getBotId()); }

int BotSlots::indexOfId(long long id) const {
    // With a size of 16, ids 0 to 15 are returned as they are, while 16 or -1 falls through to the
    // report.
    if (id >= 0 && static_cast<unsigned long long>(id) < mSize) return int(id);
    if (!mReported) {
        mReported = true;
        zarn::streamWarning() << "Bot id " << id << " is outside the " << mSize << " bots of " << mOwnerKind << " "
                              << mOwnerId;
    }
    return -1;
}

void BotSlots::reportAllocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

// mSlots must stay declared before mInitiated: members are built in declaration order, and the
// flag table takes its size from the slots.
BBPPattern::BBPPattern(int id) : mSlots("plan generator", id), mInitiated(mSlots.table(false)), mId(id) {}

bool BBPPattern::isInitiated(Bot* bot) {
    const int i = mSlots.index(bot);
    return i >= 0 && mInitiated[size_t(i)];
}

void BBPPattern::setInitiated(Bot* bot, bool on) {
    if (const int i = mSlots.index(bot); i >= 0) mInitiated[size_t(i)] = on;
}

void BBPPattern::unInit(Bot* bot) { setInitiated(bot, false); }

void BBPPattern::forceInitiated(Bot* bot) { setInitiated(bot, true); }

void BBPPattern::destroyPlan(Bot* bot) {
    if (BotScript* plan = bot->getPlan()) {
        // Destroyed in the name of the owner that adopt set; the bot's pointer is cleared straight
        // after, so that it does not keep pointing to a destroyed plan.
        plan->destroyByOwner(this);
        bot->setPlan(nullptr);
    }
}

void BBPPattern::freshContext(Bot* bot) {
    if (BotScriptDebugger* debugger = bot->getDebugger()) debugger->clear();
    if (BAPContext* context = bot->getScriptContext()) context->clear();
}

bool BBPPattern::dropPlanIfNotInitiated(Bot* bot) {
    if (isInitiated(bot)) return false;
    // A null bot also counts as not initiated, and must leave here because the two calls below
    // dereference it.
    if (bot == nullptr) return true;
    freshContext(bot);
    destroyPlan(bot);
    return true;
}

void BBPPattern::checkBotKind(Bot* bot, const char* sourcePath, const char* message) {
    if (bot->getBotType() != kBotMainKind)
        reportAIAssertion(sourcePath, __LINE__, "pRawBot->getBotType() == Bot::BotMain", message);
}

BotScript* BBPPattern::reusablePlan(Bot* bot) const {
    BotScript* plan = bot->getPlan();
    // A plan that is still set but no longer valid, or that carries another generator's id, is not
    // offered for reuse.
    return plan != nullptr && bot->hasPlan() && plan->getCreatorId() == mId ? plan : nullptr;
}

void BBPPattern::discardInvalidPlan(Bot* bot) {
    if (!bot->hasPlan()) destroyPlan(bot);
}

BotScript* BBPPattern::adopt(BotScript* root) {
    if (root != nullptr) root->setOwner(this);
    return root;
}

Information* BBPPattern::vehicleOf(Bot* bot) {
    return bot != nullptr && informationManager != nullptr
               ? informationManager->getInformation(bot->getCurrentEquipment())
               : nullptr;
}

float BBPPattern::maxSpeedOf(const Information* vehicle) {
    const auto* mobile = vehicle != nullptr ? static_cast<const IPIMobile*>(vehicle->getPlugIn(IPTMobile)) : nullptr;
    return mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
}

unsigned long long BBPPattern::driveControlsOf(const Information* vehicle) {
    AIObject* object = vehicle != nullptr ? vehicle->getAIObject() : nullptr;
    AITemplate* aiTemplate = object != nullptr ? object->getTemplate() : nullptr;
    const auto* control = aiTemplate != nullptr
                              ? dynamic_cast<const AITemplateControlInfo*>(aiTemplate->getPlugIn(AOKControlInfo))
                              : nullptr;
    const int controls = control != nullptr ? control->getDriveControls() : 0;
    // Bit 31 spreads upwards: 0x80000000 becomes 0xFFFFFFFF80000000, while 0x5 stays 0x5.
    return widenedControls(controls);
}

float BBPPattern::radiusOf(const Information* vehicle) {
    const auto* physical =
        vehicle != nullptr ? static_cast<const IPIPhysical*>(vehicle->getPlugIn(IPTPhysical)) : nullptr;
    return physical != nullptr ? physical->getRadius() : 0.0f;
}

void BBPPattern::allocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

}  // namespace vosk::qv::ai
