#include "AIBotBehaviourPattern/PlanGenerator.h"

#include <new>

#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIBot/WaypointList.h"
#include "AIBotActionPlan/BAPAMoveToFinding.h"
#include "AIBotActionPlan/BAPConFalse.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIPlanInterpreter/BotScriptDebugger.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
// The kind a main bot answers.
constexpr int kBotMainKind = 0;
}  // namespace

BotSlots::BotSlots(const char* ownerKind, int ownerId) : mOwnerKind(ownerKind), mOwnerId(ownerId) {
    const int count = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    mSize = count > 0 ? size_t(count) : 0;
}

int BotSlots::index(const Bot* bot) const { return bot == nullptr ? -1 : indexOfId(bot->getBotId()); }

int BotSlots::indexOfId(long long id) const {
    if (id >= 0 && static_cast<unsigned long long>(id) < mSize) return int(id);
    if (!mReported) {
        mReported = true;
        zarn::streamWarning() << "Bot id " << id << " is outside the " << mSize << " bots of " << mOwnerKind << " "
                              << mOwnerId;
    }
    return -1;
}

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
    if (bot == nullptr) return true;
    freshContext(bot);
    destroyPlan(bot);
    return true;
}

void BBPPattern::checkBotKind(Bot* bot, const char* sourcePath) {
    if (bot->getBotType() != kBotMainKind)
        reportAIAssertion(sourcePath, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain.h implementation");
}

BotScript* BBPPattern::reusablePlan(Bot* bot) const {
    BotScript* plan = bot->getPlan();
    return plan != nullptr && bot->hasPlan() && plan->getCreatorId() == mId ? plan : nullptr;
}

void BBPPattern::discardInvalidPlan(Bot* bot) {
    if (!bot->hasPlan()) destroyPlan(bot);
}

BotScript* BBPPattern::noPlanYet(Bot* bot) {
    dropPlanIfNotInitiated(bot);
    return nullptr;
}

BotScript* BBPPattern::adopt(BotScript* root) {
    if (root != nullptr) root->setOwner(this);
    return root;
}

Information* BBPPattern::vehicleOf(Bot* bot) {
    return bot != nullptr && informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment())
                                                           : nullptr;
}

float BBPPattern::maxSpeedOf(const Information* vehicle) {
    const auto* mobile = vehicle != nullptr ? static_cast<const IPIMobile*>(vehicle->getPlugIn(IPTMobile)) : nullptr;
    return mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
}

unsigned long long BBPPattern::driveControlsOf(const Information* vehicle) {
    AIObject* object = vehicle != nullptr ? vehicle->getAIObject() : nullptr;
    AITemplate* aiTemplate = object != nullptr ? object->getTemplate() : nullptr;
    const auto* control =
        aiTemplate != nullptr ? dynamic_cast<const AITemplateControlInfo*>(aiTemplate->getPlugIn(AOKControlInfo))
                              : nullptr;
    const int controls = control != nullptr ? control->getDriveControls() : 0;
    return static_cast<unsigned long long>(static_cast<long long>(controls));
}

float BBPPattern::radiusOf(const Information* vehicle) {
    const auto* physical =
        vehicle != nullptr ? static_cast<const IPIPhysical*>(vehicle->getPlugIn(IPTPhysical)) : nullptr;
    return physical != nullptr ? physical->getRadius() : 0.0f;
}

void BBPPattern::allocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

BotScript* BBPGotoWaypointSoldier::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPGotoWaypointSoldier");
    WaypointList* list = bot->getWaypoints();
    if (list == nullptr || list->getWayPointError()) {
        destroyPlan(bot);
        return nullptr;
    }
    // The walk under way serves until the list's goal moves on.
    if (BotScript* reused = reusablePlan(bot); reused != nullptr && !list->getGoalChanged()) return reused;
    list->setGoalChanged(false);
    zarn::Pos3 goal;
    if (!list->getGoalPoint(goal)) {
        zarn::streamDebug() << "Unable to extract coordinate.";
        return nullptr;
    }
    destroyPlan(bot);
    freshContext(bot);
    Information* soldier =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    auto* mobile = soldier != nullptr ? static_cast<IPIMobile*>(soldier->getPlugIn(IPTMobile)) : nullptr;
    const float speed = mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
    using namespace zarn::io;
    constexpr unsigned long long kWalkControls =
        1ull << PIYaw | 1ull << PIThrottle | 1ull << PIMouseLookX | 1ull << PIMouseLookY;
    auto* stop = new (std::nothrow) BAPConFalse;
    auto* walk = stop != nullptr ? new (std::nothrow) BAPAMoveToFinding(bot, goal, speed, speed, stop, kWalkControls,
                                                                          getId(), true, list->getWayPointRadius())
                                 : nullptr;
    if (walk == nullptr) {
        delete stop;
        zarn::streamError() << "AI::Allocation failed";
    }
    return adopt(walk);
}

// Out of line, so that each family's type information lives in this library.
BotScript* BBPAvoidCollision::createPlan(Bot* bot) { return noPlanYet(bot); }
BotScript* BBPGotoWaypoint::createPlan(Bot* bot) { return noPlanYet(bot); }
BotScript* BBPFire::createPlan(Bot* bot) { return noPlanYet(bot); }
BotScript* BBPNoPlanYet::createPlan(Bot* bot) { return noPlanYet(bot); }

}  // namespace vosk::qv::ai
