#include "AIBotActionPlan/BotScript.h"

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kScriptPath = "../Fendral/AIBotActionPlan/BotScript";
}  // namespace

void BotScript::setFirstOwner(const void* owner) {
    if (mpOwner != nullptr) reportAIAssertion(kScriptPath, __LINE__, "__null == mpOwner", "Old owner not NULL");
    mpOwner = owner;
}

void BotScript::switchOwner(const void* oldOwner, const void* newOwner) {
    if (oldOwner != mpOwner)
        reportAIAssertion(kScriptPath, __LINE__, "pOldOwner == mpOwner", "Owner switch not authorised.");
    mpOwner = newOwner;
}

void BotScript::destroy(const void* destroyer) {
    if (destroyer != mpOwner)
        reportAIAssertion(kScriptPath, __LINE__, "pDestroyer == mpOwner", "Destroyer is not owner of botscript");
    delete this;
}

BAPATrigger::~BAPATrigger() {
    delete mRunCondition;
    delete mBreakCondition;
}

BAPAResetControls::BAPAResetControls(zarn::io::PlayerInputMap input, int creatorId)
    : BAPStatement(creatorId), mSingle(true), mInput(input) {
    if (int(input) >= 0 && int(input) < 64) mControls = 1ull << int(input);
    if (mControls == 0 || (mControls & (mControls - 1)) != 0)
        reportAIAssertion("AIBotActionPlan/BAPAResetControls", __LINE__, "!(m_controls & (m_controls-1))",
                          "Only one control is allowed to be reseted");
}

AI_POOL_DEFINE(BAPConTrue, 20, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPConFalse, 20, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPATrigger, 10, MemoryPool::kNoLimit);
AI_POOL_DEFINE(BAPAResetControls, 10, MemoryPool::kNoLimit);

}  // namespace vosk::qv::ai
