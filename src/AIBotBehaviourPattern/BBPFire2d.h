#pragma once
// The firing plan generator of a bot that works the weapons of a ground vehicle's seat. It keeps
// per bot whether the target came from the side's knowledge rather than the bot's own sightings
// (large bore), which only the large-bore behaviour sets: such a gun aims without a sighting and
// accepts a wider miss.
//
// Each plan sorts the target into a fire state: 0 out of reach (or neither seen nor reachable by
// an arcing shot) with a vehicle that moves, which drives at the target watching it; 1 in reach
// and seen, 2 in reach with an arcing line of fire, both of which engage it; 3 as 0 for a gun that
// cannot move, which marks the target as not engageable and gives no plan. A plan is kept while
// its target and fire state stay the same.
#include <vector>

#include "AIBotBehaviourPattern/BBPFire.h"
#include "Engine/Math/BoundingBox.h"

namespace vosk::qv::ai {

class Weapon;
class BAPStatement;
class WeaponTemplate;
template <class T>
class BAPVariable;

class BBPFire2d final : public BBPFire {
public:
    explicit BBPFire2d(int id);
    int getImplementationType() const override { return 2; }
    // Large bore false.
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) override;
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag, bool largeBore);
    BotScript* createPlan(Bot* bot) override;
    // The bot's large-bore flag (false for a bot outside the tables).
    bool isLargeBore(const Bot* bot) const;

    // The miss accepted before the trigger is pulled at distance d: the largest edge of the
    // target's box times k, at least the floor, scaled from 0.1 at the minimum range to 5.0 at
    // the maximum (not clamped beyond them). A weapon whose maximum range is not above its minimum
    // counts every distance as its minimum range.
    static float precision(float distance, float minRange, float maxRange, const zarn::LocalBoundingBox& box,
                           bool aircraft, bool largeBore);

private:
    // What the engagement plan is made from.
    struct Engagement {
        unsigned int target = 0;
        int index = -1;
        Weapon* weapon = nullptr;
        Information* targetInfo = nullptr;
        float distance = 0.0f;
        unsigned long long driveMask = 0, aimMask = 0, lookMask = 0;
        bool largeBore = false;
        int fireInput = 0;
        int activationInput = 52;
        BAPVariable<Weapon*>* vWeapon = nullptr;
        BAPVariable<unsigned int>* vTarget = nullptr;
    };
    BAPStatement* engagementPlan(Bot* bot, const Engagement& e) const;
    void markNotEngageable(Bot* bot, unsigned int target, Information* targetInfo) const;

    std::vector<unsigned char> mLargeBore;
    // The weapon templates whose inputs were reported as no player inputs.
    std::vector<const WeaponTemplate*> mReportedInputs;
};

}  // namespace vosk::qv::ai
