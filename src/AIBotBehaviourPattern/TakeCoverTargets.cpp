#include "AIBotBehaviourPattern/TakeCoverTargets.h"

#include "AIKnowledge/Information.h"

namespace vosk::qv::ai {

TakeCoverTargets::TakeCoverTargets(const BotSlots& slots)
    : mCoverHandles(slots.table(kNoInformation)),
      mCoverPoints(slots.table(zarn::Pos3(0.0f, 0.0f, 0.0f))),
      mDangerPositions(slots.table(zarn::Pos3(0.0f, 0.0f, 0.0f))),
      mDangerHandles(slots.table(kNoInformation)),
      mDangerIsObject(slots.table(false)) {}

void TakeCoverTargets::setDanger(int slot, const zarn::Pos3& dangerPosition, const zarn::Pos3& coverPoint,
                                 uint32_t coverHandle) {
    if (slot < 0 || size_t(slot) >= mCoverHandles.size()) return;
    const size_t i = size_t(slot);
    mCoverHandles[i] = coverHandle;
    mCoverPoints[i] = coverPoint;
    mDangerPositions[i] = dangerPosition;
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
    if (danger == nullptr) return false;
    mDangerPositions[i] = danger->getPosition();
    return true;
}

}  // namespace vosk::qv::ai
