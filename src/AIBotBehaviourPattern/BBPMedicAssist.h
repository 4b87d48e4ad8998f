#pragma once
// The medic's plan generator: its behaviour hands it, per bot, the patient to treat (a record's
// handle, -1 for none) and the index of the healing weapon to treat it with (-1 for none). The
// plan takes the healing weapon, walks into its reach of the patient (not when the medic treats
// himself) and then keeps aiming and firing it while the patient is hurt, in reach and the
// magazine holds more than 2 rounds. The plan stays the bot's while the patient stays the same.
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::qv::ai {

class WeaponTemplate;

class BBPMedicAssist final : public BBPPattern {
public:
    explicit BBPMedicAssist(int id);
    BotScript* createPlan(Bot* bot) override;
    // Keeps the patient and the weapon for the bot and marks the generator initiated for it.
    void init(unsigned int patient, int weapon, Bot* bot);
    // The bot's patient and weapon (-1 both for a bot outside the tables or never prepared).
    unsigned int getPatient(Bot* bot) const;
    int getWeapon(Bot* bot) const;

    // The distance the plan treats from: 0.9 of the weapon's range beyond the patient's radius.
    static float reachOf(float maxRange, float patientRadius) { return maxRange * 0.9f + patientRadius; }

private:
    // Whether the weapon's inputs are usable player inputs (an activation may be none); a weapon
    // whose are not is reported once.
    bool usableInputs(const WeaponTemplate& weapon, const char* weaponName);

    std::vector<unsigned int> mPatients;
    std::vector<int> mWeapons;
    std::vector<const WeaponTemplate*> mReportedInputs;
};

}  // namespace vosk::qv::ai
