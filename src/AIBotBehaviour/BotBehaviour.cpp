#include "AIBotBehaviour/BotBehaviour.h"

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
// A negative result becomes 0; 0 itself and results that are no number pass unchanged.
float notNegative(float y) { return y < 0.0f ? 0.0f : y; }

constexpr unsigned int kNoObject = 0xFFFFFFFFu;
}  // namespace

float UCConstant::calculate(float) { return mValue; }

float UCLinear::calculate(float x) { return notNegative(mA * x + mB); }

float UCXInverse::calculate(float x) { return notNegative(mA / (mC * x + mB) + mD); }

BotBehaviour::BotBehaviour(unsigned char id, unsigned char priority, PlanGenerator* generator,
                           std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors)
    : mId(id), mPriority(priority), mSlots("behaviour", id), mpGenerator(generator), mBits(std::move(bits)),
      mUrgencies(mSlots.table(0.0f)), mpInhibitors(inhibitors), mTargetChanged(mSlots.table(true)),
      mActiveUrgencies(mSlots.table(0.00001f)), mpCurve(curve) {}

BotBehaviour::~BotBehaviour() { delete mpGenerator; }

namespace {
float now() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }
// Less than the span has passed since the time (a time ahead of the clock, kept from before the
// game time started again, counts as long past).
bool within(float since, float span) {
    const float passed = now() - since;
    return passed >= 0.0f && passed < span;
}
}  // namespace

bool BotBehaviour::settlingIn(Bot* bot) {
    const Information* own = place::recordOf(bot->getCurrentEquipment());
    return own != nullptr && !own->isOfType(ITSoldier) && within(bot->getLastChangeTime(), kSettleTime);
}

bool BotBehaviour::justLeft(Bot* bot, unsigned int vehicle) {
    return vehicle != kNoObject && vehicle == bot->getLastLeftVehicle() &&
           within(bot->getLastLeftVehicleTime(), kReentryPause);
}

void BotBehaviour::setUrgency(Bot* bot, float urgency) {
    if (const int i = slot(bot); i >= 0) mUrgencies[size_t(i)] = urgency;
}

void BotBehaviour::setChangedTarget(Bot* bot, bool changed) {
    if (const int i = slot(bot); i >= 0) mTargetChanged[size_t(i)] = changed;
}

void BotBehaviour::setAllBots(float urgency, bool changedTarget) {
    mUrgencies.assign(mUrgencies.size(), urgency);
    mTargetChanged.assign(mTargetChanged.size(), changedTarget);
}

void BotBehaviour::allocateObjects() {
    mObjects = mSlots.table(kNoObject);
    mHasObjects = true;
}

size_t BotBehaviour::botCapacity() {
    return IAISettings::instance != nullptr && IAISettings::instance->getMaxNBots() > 0
               ? size_t(IAISettings::instance->getMaxNBots())
               : 0;
}

void BotBehaviour::setObject(Bot* bot, unsigned int object) {
    if (const int i = mHasObjects ? slot(bot) : -1; i >= 0) mObjects[size_t(i)] = object;
}

void BotBehaviour::setObjectAt(int index, unsigned int object) {
    if (mHasObjects && index >= 0 && size_t(index) < mObjects.size()) mObjects[size_t(index)] = object;
}

unsigned int BotBehaviour::getObject(int botId) const {
    if (!mHasObjects) return kNoObject;
    const int i = mSlots.indexOfId(botId);
    return i < 0 ? kNoObject : mObjects[size_t(i)];
}

float BotBehaviour::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    const bool rate = mpGenerator != nullptr && fullUpdate && slot(bot) >= 0;
    setUrgency(bot, rate ? weight : 0.0f);
    if (mpGenerator != nullptr && slot(bot) >= 0) {
        if (rate)
            mpGenerator->forceInitiated(bot);
        else
            mpGenerator->unInit(bot);
    }
    return getUrgency(bot);
}

BotScript* BotBehaviour::generatePlan(Bot* bot) {
    if (bot == nullptr) return nullptr;
    // The plan lock keeps the plan the bot holds.
    if (bot->getPlanLock()) return bot->getPlan();
    // A behaviour without a generator makes no plan.
    if (mpGenerator == nullptr || slot(bot) < 0) return nullptr;
    // The generator's plan, with the bot's current plan lent to it for the call.
    if (mpGenerator->isInitiated(bot)) {
        if (BotScript* current = bot->getPlan()) current->switchOwner(this, mpGenerator);
        BotScript* made = mpGenerator->createPlan(bot);
        BotScript* current = bot->getPlan();
        if (made == nullptr) {
            if (current != nullptr) current->switchOwner(mpGenerator, this);
            return nullptr;
        }
        made->switchOwner(mpGenerator, this);
        if (current != nullptr && current != made) current->switchOwner(mpGenerator, this);
        return made;
    }
    // Not initiated: the bot's plan goes.
    zarn::streamWarning() << "Plan generator is not initiated: " << int(mId) << " " << bot->getName();
    if (BotScript* current = bot->getPlan()) {
        current->destroyByOwner(this);
        bot->setPlan(nullptr);
    }
    return nullptr;
}

bool BotBehaviour::isAplicable(Information*) { return true; }

float BotBehaviour::keepWhileInitiated(Bot* bot) {
    setChangedTarget(bot, false);
    if (mpGenerator != nullptr && mpGenerator->isInitiated(bot)) return getUrgency(bot);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

float BotBehaviour::getUrgency(Bot* bot) {
    const int i = slot(bot);
    return i < 0 ? 0.0f : mUrgencies[size_t(i)];
}

float BotBehaviour::getActiveUrgency(Bot* bot) {
    const int i = slot(bot);
    return i < 0 ? 0.0f : mActiveUrgencies[size_t(i)];
}

float BotBehaviour::updateActiveUrgency(Bot* bot) {
    const int i = slot(bot);
    if (i < 0) return 0.0f;
    mActiveUrgencies[size_t(i)] = mUrgencies[size_t(i)];
    return mActiveUrgencies[size_t(i)];
}

bool BotBehaviour::hasChangedTarget(Bot* bot) {
    const int i = slot(bot);
    return i >= 0 && mTargetChanged[size_t(i)];
}

bool BotBehaviour::quotientChanged(Bot* bot, float low, float high) {
    const int i = slot(bot);
    if (i < 0) return false;
    const float urgency = mUrgencies[size_t(i)];
    const float active = mActiveUrgencies[size_t(i)];
    if (active == 0.0f) return urgency > 0.0f;
    if (urgency == 0.0f) return true;
    const float quotient = urgency / active;
    return quotient < low || quotient > high;
}

bool BotBehaviour::hasChanged(Bot* bot, float low, float high) {
    if (!hasChangedTarget(bot)) return false;
    return quotientChanged(bot, low, high);
}

void BotBehaviour::reset(Bot* bot) {
    const int i = slot(bot);
    if (i < 0) return;
    if (mpGenerator != nullptr) mpGenerator->unInit(bot);
    mUrgencies[size_t(i)] = 0.0f;
    mActiveUrgencies[size_t(i)] = 0.0001f;
    mTargetChanged[size_t(i)] = true;
    if (mHasObjects) mObjects[size_t(i)] = kNoObject;
}

}  // namespace vosk::qv::ai
