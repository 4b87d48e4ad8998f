/*
 * Keeps, per bot slot, the danger and cover a behaviour hands over, and decides from them whether
 * the bot's current plan may go on. The generator's init stores the values through setDanger and
 * sets the initiated flag; adoptCoverPlan labels a new plan with its danger, and keptPlan later
 * compares that label with the slot's values. A bot without a slot is ignored by init.
 */
#include "AIBotBehaviourPattern/TakeCoverTargets.h"

#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Wrappers/BAPIWTakeCover.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {
// A kept plan's danger may have moved less than these (squared).
constexpr float kPlaceMovedSquared = 9.0f;
constexpr float kObjectMovedSquared = 1.0f;

// Null stands for a missing manager as well as for a handle without a record, so callers need one
// check.
Information* resolvedDanger(uint32_t handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}
}  // namespace

void TakeCoverGenerator::init(Bot* bot, const zarn::Pos3& dangerPosition, const zarn::Pos3& hidingPoint,
                              unsigned int coverHandle) {
    const int i = slots().index(bot);
    if (i < 0) return;
    mTargets.setDanger(i, dangerPosition, hidingPoint, coverHandle);
    setInitiated(bot, true);
}

void TakeCoverGenerator::init(Bot* bot, unsigned int dangerHandle, const zarn::Pos3& hidingPoint,
                              unsigned int coverHandle) {
    const int i = slots().index(bot);
    if (i < 0) return;
    // The values are stored even when the handle does not resolve; only the flag passed on is then
    // false.
    setInitiated(bot, mTargets.setDanger(i, dangerHandle, hidingPoint, coverHandle));
}

BotScript* TakeCoverGenerator::adoptCoverPlan(bool dangerIsObject, unsigned int dangerHandle, const zarn::Pos3& danger,
                                              BAPStatement* body, int id) {
    BAPIWTakeCover* root = dangerIsObject ? new (std::nothrow) BAPIWTakeCover(dangerHandle, body, id)
                                          : new (std::nothrow) BAPIWTakeCover(danger, body, id);
    // When the allocation yields null no constructor has run, so the body still has no root to own
    // it and must be freed here.
    if (root == nullptr) {
        allocationFailed();
        body->destroyByOwner(nullptr);
        return nullptr;
    }
    return adopt(root);
}

TakeCoverTargets::TakeCoverTargets(const BotSlots& slots)
    : mCoverHandles(slots.table(kNoInformation)), mCoverPoints(slots.table(zarn::Pos3(0.0f, 0.0f, 0.0f))),
      mDangerPositions(slots.table(zarn::Pos3(0.0f, 0.0f, 0.0f))), mDangerHandles(slots.table(kNoInformation)),
      mDangerIsObject(slots.table(false)) {}

void TakeCoverTargets::setDanger(int slot, const zarn::Pos3& dangerPosition, const zarn::Pos3& coverPoint,
                                 uint32_t coverHandle) {
    if (slot < 0 || size_t(slot) >= mCoverHandles.size()) return;
    const size_t i = size_t(slot);
    mCoverHandles[i] = coverHandle;
    mCoverPoints[i] = coverPoint;
    mDangerPositions[i] = dangerPosition;
    // An earlier object's handle stays in mDangerHandles; this flag is what tells readers to use
    // the position instead.
    mDangerIsObject[i] = false;
}

bool TakeCoverTargets::setDanger(int slot, uint32_t dangerHandle, const zarn::Pos3& coverPoint, uint32_t coverHandle) {
    if (slot < 0 || size_t(slot) >= mCoverHandles.size()) return false;
    const size_t i = size_t(slot);
    mCoverHandles[i] = coverHandle;
    mCoverPoints[i] = coverPoint;
    mDangerHandles[i] = dangerHandle;
    mDangerIsObject[i] = true;
    Information* danger = informationManager != nullptr ? informationManager->getInformation(dangerHandle) : nullptr;
    // On this exit the new cover and handle are already stored, while the danger position is still
    // that of an earlier call.
    if (danger == nullptr) return false;
    mDangerPositions[i] = danger->getPosition();
    return true;
}

BotScript* TakeCoverTargets::keptPlan(Bot* bot, int slot, int creatorId, const char* path) const {
    if (!bot->hasPlan()) return nullptr;
    BotScript* plan = bot->getPlan();
    if (plan == nullptr) {
        reportAIAssertion(path, __LINE__, "statement", "");
        return nullptr;
    }
    if (plan->getCreatorId() != creatorId) return nullptr;
    auto* root = static_cast<BAPStatement*>(plan);
    // The id is checked before the cast to BAPInfoWrapper, since the static_cast itself verifies
    // nothing.
    auto* info = root->getId() == BAPSTInfoWrapper ? static_cast<BAPInfoWrapper*>(root) : nullptr;
    if (info == nullptr || info->getInfoType() != 6) return nullptr;
    auto* wrapper = dynamic_cast<BAPIWTakeCover*>(info);
    if (wrapper == nullptr) {
        reportAIAssertion(path, __LINE__, "takeCover", "");
        return nullptr;
    }
    const bool dangerIsObject = isDangerObject(slot);
    if (wrapper->hasInfoHandle() != dangerIsObject) return nullptr;
    if (!dangerIsObject) {
        const zarn::Vec3 moved = wrapper->getDangerPosition() - getDangerPosition(slot);
        // Strictly less: a place shifted by 2 along two axes gives 8 and keeps the plan, a shift
        // of exactly 3 gives 9 and drops it.
        return moved.dot(moved) < kPlaceMovedSquared ? plan : nullptr;
    }
    Information* danger = resolvedDanger(getDangerHandle(slot));
    Information* labelled = resolvedDanger(wrapper->getDangerObject());
    // Comparing the AI objects rather than the handles lets two different records of one object
    // count as the same danger.
    if (danger == nullptr || labelled == nullptr || danger->getAIObject() != labelled->getAIObject()) return nullptr;
    // Measured against the labelled record's present place, not the position stored in the slot.
    const zarn::Vec3 moved = wrapper->getDangerPosition() - labelled->getPosition();
    return moved.dot(moved) < kObjectMovedSquared ? plan : nullptr;
}

}  // namespace vosk::qv::ai
