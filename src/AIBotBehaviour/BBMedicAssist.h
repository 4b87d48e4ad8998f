#pragma once
// The medic's behaviour, for bots whose vehicle or soldier carries a healing weapon: it looks at
// the friendly units within 40 of the bot, picks the one most worth treating (its temperature over
// the S curve of its health times its distance: a hurt medic is his own patient), with the
// healing weapon best against that patient's strength type, and rates the need of all of them
// through the declining-slope curve, up to 4 times the weight. In water deeper than 0.75 a bot
// that is neither in an aircraft nor in a ship does not treat anybody.
#include <vector>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBMedicAssist final : public BotBehaviour {
public:
    BBMedicAssist(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve,
                  float* inhibitors);
    // A short update keeps the urgency while the patient is still of the bot's side and the
    // generator prepared; a full one chooses the patient and prepares the generator with it.
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // Only a vehicle whose armament holds a healing weapon.
    bool isAplicable(Information* vehicle) override;

private:
    // Ends a full evaluation that cannot rate: urgency 0, the generator un-initiated.
    float cannotRate(Bot* bot);
    std::vector<unsigned int> mNeighbours;
    // The healing weapon strongest against each strength type and its strength (kept between ratings).
    std::vector<int> mBestWeapon, mBestStrength;
};

}  // namespace vosk::qv::ai
