#include "AIBotBehaviourPattern/BBPFireInfantery.h"

namespace vosk::qv::ai {

BBPFireInfantery::BBPFireInfantery(int id)
    : BBPFire(id), mFiringStates(slots().tableOrNone(FiringState())), mData(slots().tableOrNone(Data())) {}

BBPFireInfantery::~BBPFireInfantery() {
    // The firing states first, then the data records from the last to the first.
    mFiringStates.clear();
    while (!mData.empty()) mData.pop_back();
}

void BBPFireInfantery::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    if (storeParameters(bot, target, preferredWeapon, targetUnoccupied, flag)) setInitiated(bot, true);
}

// The soldier's plans come with its fire decisions.
BotScript* BBPFireInfantery::createPlan(Bot* bot) { return noPlanYet(bot); }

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
