#pragma once
// The roam plan generators: surface vehicles and soldiers go to a stored position along a found
// path; aircraft fly towards a chosen enemy unit until it comes into view. The kind tells the roam
// behaviour which preparation the generator takes.
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BBPRoam : public BBPPattern {
public:
    explicit BBPRoam(int id);
    // 1 surface, 2 aircraft; 0 for neither.
    virtual int getRoamType() const { return 0; }
    // The bot's roam position (the origin for a bot outside the tables or never prepared).
    zarn::Pos3 getRoamPosition(Bot* bot) const;

protected:
    std::vector<zarn::Pos3> mRoamPositions;
};

// Drives to the position until within four vehicle radii of it; a new plan at every request.
class BBPRoam2d final : public BBPRoam {
public:
    explicit BBPRoam2d(int id) : BBPRoam(id) {}
    int getRoamType() const override { return 1; }
    void init(Bot* bot, const zarn::Pos3& position);
    BotScript* createPlan(Bot* bot) override;
};

// Flies towards the target (an information handle of the bot's side) until the bot has spotted
// it; the plan is kept while it is the bot's and its target is unchanged.
class BBPRoam3d final : public BBPRoam {
public:
    explicit BBPRoam3d(int id);
    int getRoamType() const override { return 2; }
    void init(unsigned int target, Bot* bot);
    BotScript* createPlan(Bot* bot) override;
    // The bot's roam target (none for a bot outside the tables).
    unsigned int getRoamTarget(Bot* bot) const;

private:
    std::vector<unsigned int> mRoamTargets;
};

}  // namespace vosk::qv::ai
