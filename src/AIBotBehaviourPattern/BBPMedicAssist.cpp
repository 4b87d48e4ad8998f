#include "AIBotBehaviourPattern/BBPMedicAssist.h"

namespace vosk::qv::ai {

BBPMedicAssist::BBPMedicAssist(int id)
    : BBPPattern(id), mPatients(slots().table(0xFFFFFFFFu)), mWeapons(slots().table(-1)) {}

BotScript* BBPMedicAssist::createPlan(Bot* bot) { return noPlanYet(bot); }

void BBPMedicAssist::init(unsigned int patient, int weapon, Bot* bot) {
    if (const int i = slots().index(bot); i >= 0) {
        mPatients[size_t(i)] = patient;
        mWeapons[size_t(i)] = weapon;
    }
    setInitiated(bot, true);
}

unsigned int BBPMedicAssist::getPatient(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mPatients[size_t(i)] : 0xFFFFFFFFu;
}

int BBPMedicAssist::getWeapon(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mWeapons[size_t(i)] : -1;
}

}  // namespace vosk::qv::ai
