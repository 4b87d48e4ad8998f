/*
 * Guards the ownership of conditions: one owner claims, and only that owner can destroy.
 */
#include "AIBotActionPlan/BAPCondition.h"

#include <string>

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kConditionPath = "../Fendral/AIBotActionPlan/BAPCondition";
}

void BAPCondition::setOwner(const void* owner) {
    // Claiming twice is reported even when the owner is the same.
    if (mpOwner != nullptr)
        reportAIAssertion(kConditionPath, 100, "__null == mpOwner",
                          ("Old owner not NULL: " + std::to_string(getConditionType())).c_str());
    mpOwner = owner;
}

void BAPCondition::destroyByOwner(const void* destroyer) {
    if (destroyer != mpOwner) {
        reportAIAssertion(kConditionPath, 101, "pDestroyer == mpOwner",
                          ("Destroyer is not owner of botscript: " + std::to_string(getConditionType())).c_str());
        // A stranger's call leaves the condition alive for its real owner.
        return;
    }
    // The condition must come from new, and nothing may touch it afterwards.
    delete this;
}

}  // namespace vosk::qv::ai
