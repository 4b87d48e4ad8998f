/*
 * Shares one stored result through a counted block. The holder writes the block when evaluated and
 * its copies only read it, so a copy evaluated before the holder in a step answers the previous
 * result. Each member adds one to the count and takes it off when destroyed.
 */
#include "AIBotActionPlan/Conditions/BAPConSharedCondition.h"

#include <new>

#include "AIBotActionPlan/BotScript.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kSharedPath = "AIBotActionPlan/BAPConSharedCondition";
}

BAPConSharedCondition::BAPConSharedCondition(BAPCondition* condition)
    : m_shared(new (std::nothrow) SharedConditionState), mCondition(condition) {
    if (m_shared == nullptr) zarn::streamError() << "AI::Allocation failed";
    if (mCondition == nullptr)
        reportAIAssertion(kSharedPath, 14, "condition", "");
    else
        mCondition->setOwner(this);
}

// The wrapped condition is not passed on, so it keeps a single owner and is evaluated through the
// holder alone.
BAPConSharedCondition::BAPConSharedCondition(const BAPConSharedCondition& other)
    : BAPCondition(), m_shared(other.m_shared), mCondition(nullptr) {
    if (m_shared == nullptr)
        reportAIAssertion(kSharedPath, 24, "m_shared", "");
    else
        ++m_shared->count;
}

BAPConSharedCondition::~BAPConSharedCondition() {
    destroyOwned(mCondition, this);
    // The count starts at 1 for the holder; with two copies it is 3, and whichever member goes
    // last frees the block.
    if (m_shared != nullptr && --m_shared->count == 0) delete m_shared;
}

BAPConSharedCondition* BAPConSharedCondition::getNewSharedCondition() const {
    auto* copy = new (std::nothrow) BAPConSharedCondition(*this);
    if (copy == nullptr) zarn::streamError() << "AI::Allocation failed";
    return copy;
}

bool BAPConSharedCondition::evaluate(Bot* bot) {
    // Without a block there is nowhere to keep a result, so the wrapped condition is not even
    // evaluated.
    if (m_shared == nullptr) return false;
    if (mCondition != nullptr) m_shared->value = mCondition->evaluate(bot);
    return m_shared->value;
}

}  // namespace vosk::qv::ai
