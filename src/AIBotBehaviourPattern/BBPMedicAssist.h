#pragma once
// The medic's plan generator: its behaviour hands it, per bot, the patient to treat (a record's
// handle, -1 for none) and the index of the healing weapon to treat it with (-1 for none). The
// plans of treatment are not built yet: it answers no plan (after the guard).
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::qv::ai {

class BBPMedicAssist final : public BBPPattern {
public:
    explicit BBPMedicAssist(int id);
    BotScript* createPlan(Bot* bot) override;
    // Keeps the patient and the weapon for the bot and marks the generator initiated for it.
    void init(unsigned int patient, int weapon, Bot* bot);
    // The bot's patient and weapon (-1 both for a bot outside the tables or never prepared).
    unsigned int getPatient(Bot* bot) const;
    int getWeapon(Bot* bot) const;

private:
    std::vector<unsigned int> mPatients;
    std::vector<int> mWeapons;
};

}  // namespace vosk::qv::ai
