#include "AIBotBehaviourPattern/BBPFireInfantery.h"

namespace vosk::qv::ai {

BBPFireInfantery::BBPFireInfantery(int id)
    : BBPFire(id), mFiringStates(slots().tableOrNone(FiringState())), mData(slots().tableOrNone(Data())) {
    mIgnore.reserve(3);
}

BBPFireInfantery::~BBPFireInfantery() {
    // The firing states first, then the data records from the last to the first.
    mFiringStates.clear();
    while (!mData.empty()) mData.pop_back();
}

void BBPFireInfantery::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    if (!storeParameters(bot, target, preferredWeapon, targetUnoccupied, flag)) return;
    // A bot taken up again starts its decisions afresh, as for a new target.
    if (!isInitiated(bot)) {
        if (Data* data = getData(bot)) {
            data->decision = 0;
            data->step = 0;
            data->lastThrowTime = 0.0f;
            data->throwDelay = 10.0f;
        }
        if (FiringState* state = getFiringState(bot)) state->target = 0xFFFFFFFFu;
    }
    setInitiated(bot, true);
}

BBPFireInfantery::FiringState* BBPFireInfantery::getFiringState(const Bot* bot) {
    return slots().entry(mFiringStates, bot);
}

BBPFireInfantery::Data* BBPFireInfantery::getData(const Bot* bot) { return slots().entry(mData, bot); }

void BBPFireInfantery::Data::History::pushFront(FireDecision decision) {
    mHead = (mHead + kCapacity - 1) % kCapacity;
    mEntries[mHead] = decision;
    if (mSize < kCapacity) ++mSize;
}

void BBPFireInfantery::Data::History::trim() {
    if (mSize > kKept) mSize = kKept;
}

}  // namespace vosk::qv::ai
