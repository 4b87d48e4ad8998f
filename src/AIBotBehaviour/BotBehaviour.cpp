#include "AIBotBehaviour/BotBehaviour.h"

#include <new>

#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

float UCConstant::calculate(float) { return mValue; }

float UCLinear::calculate(float x) {
    const float y = mA * x + mB;
    return y < 0.0f ? 0.0f : y;
}

float UCXInverse::calculate(float x) {
    const float y = mA / (mC * x + mB) + mD;
    return y < 0.0f ? 0.0f : y;
}

namespace {
size_t behaviourBotTableSize() {
    const int count = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    return count > 0 ? size_t(count) : 0;
}
}  // namespace

BotBehaviour::BotBehaviour(unsigned char id, unsigned char priority, PlanGenerator* generator,
                           std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors)
    : mId(id),
      mPriority(priority),
      mpGenerator(generator),
      mBits(std::move(bits)),
      mpCurve(curve),
      mpInhibitors(inhibitors),
      mUrgencies(behaviourBotTableSize(), 0.0f),
      mActiveUrgencies(mUrgencies.size(), 0.0001f),
      mTargetChanged(mUrgencies.size(), true) {}

BotBehaviour::~BotBehaviour() { delete mpGenerator; }

int BotBehaviour::slot(Bot* bot) const {
    if (bot == nullptr) return -1;
    const int id = bot->getBotId();
    return id >= 0 && size_t(id) < mUrgencies.size() ? id : -1;
}

void BotBehaviour::setUrgency(Bot* bot, float urgency) {
    if (const int i = slot(bot); i >= 0) mUrgencies[size_t(i)] = urgency;
}

float BotBehaviour::curveAtZero() const { return mpCurve == nullptr ? 0.0f : mpCurve->calculate(0.0f); }

BotScript* BotBehaviour::generatePlan(Bot*) { return nullptr; }

BotScript* BBIdle::generatePlan(Bot* bot) {
    BotScript* current = bot != nullptr ? bot->getPlan() : nullptr;
    if (current != nullptr && current->getOwner() == this && current->getId() == BAPSTResetControls) return current;
    auto* plan = new (std::nothrow) BAPAResetControls(true, true, true, getId());
    if (plan == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    plan->setFirstOwner(this);
    return plan;
}

void BotBehaviour::calculateUrgency(Bot* bot, bool, float factor) { setUrgency(bot, factor * curveAtZero()); }

bool BotBehaviour::isAplicable(Information*) { return true; }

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
    const float current = mUrgencies[size_t(i)];
    const float active = mActiveUrgencies[size_t(i)];
    if (active == 0.0f) return current > 0.0f;
    if (current == 0.0f) return true;
    const float quotient = current / active;
    return quotient < low || quotient > high;
}

bool BotBehaviour::hasChanged(Bot* bot, float low, float high) {
    return hasChangedTarget(bot) && quotientChanged(bot, low, high);
}

void BotBehaviour::reset(Bot* bot) {
    if (mpGenerator != nullptr) mpGenerator->unInit(bot);
    const int i = slot(bot);
    if (i < 0) return;
    mUrgencies[size_t(i)] = 0.0f;
    mActiveUrgencies[size_t(i)] = 0.0001f;
    mTargetChanged[size_t(i)] = true;
}

}  // namespace vosk::qv::ai
