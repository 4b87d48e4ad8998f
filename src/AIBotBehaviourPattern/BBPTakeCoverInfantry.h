#pragma once
// Takes a soldier into cover. Every plan first turns him to the danger; then, at a cover object,
// he runs to the spot behind the portal that faces the danger (or past the object from where he
// meant to hide), takes the highest pose that hides him and watches the danger until it gains a
// line of fire; without a cover object he lies down and crawls to the lowest passable ground of a
// box of 100 by 100 on his far side from the danger, and watches from there. A running plan is
// kept while the danger is the same and has not moved (3 for a place, 1 for an object).
#include <cstdint>

#include "AIBotBehaviourPattern/TakeCoverTargets.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPStatement;
class IPICover;

class BBPTakeCoverInfantry final : public TakeCoverGenerator {
public:
    explicit BBPTakeCoverInfantry(int id) : TakeCoverGenerator(id) {}
    BotScript* createPlan(Bot* bot) override;

    // Where to go at a cover object, on the ground plane, for a soldier whose map is `vehicle`:
    // without portals the hiding point traced towards a random point of the object; with portals
    // past the portal facing the danger and aside to its extent on the danger's side. False when
    // no passable point lies behind that portal.
    static bool coverGoal(Information& cover, const IPICover& plugIn, const zarn::Pos3& danger,
                          const zarn::Pos2& hidingPoint, int vehicle, zarn::Pos2& goal);
    // How near the goal a soldier of that top speed counts as arrived.
    static float arrivalRadius(float maxSpeed);

    // The box on the far side from the danger searched for a dip (bounds clamped to the map), and
    // its lowest passable point below the ground under the soldier; the soldier's own place when
    // there is none or his place cannot be searched from (no number, or beyond the box's range).
    struct DipBox {
        int xmin = 0, xmax = 0, zmin = 0, zmax = 0;
    };
    static bool dipBox(const zarn::Pos3& soldier, const zarn::Pos3& danger, DipBox& box);
    static zarn::Pos3 dipGoal(const zarn::Pos3& soldier, const zarn::Pos3& danger, int vehicle);

private:
    struct Plan;
    BAPStatement* opening(const Plan& plan);
    BAPStatement* watch(const Plan& plan);
    BAPStatement* coverBody(const Plan& plan, const zarn::Pos2& goal, float radius);
    BAPStatement* dipBody(const Plan& plan, const zarn::Pos3& goal);
};

}  // namespace vosk::qv::ai
