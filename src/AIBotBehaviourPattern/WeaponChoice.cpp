/*
 * Three single-pass choosers over a weapon list, sharing usableStrength as the test of whether a
 * weapon counts at all. Two of them keep a running best and weight the preferred weapon through
 * preferredStrength; the thrown-weapon one stops at the first match. Null entries and weapons
 * without a template are skipped, and an empty list gives -1.
 */
#include "AIBotBehaviourPattern/WeaponChoice.h"

#include <climits>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"

namespace vosk::qv::ai {

namespace {

// The strength of a weapon that qualifies at all, else 0. The rounds, which ask the firearm, are
// counted last.
int usableStrength(const Weapon* weapon, int strengthType) {
    if (weapon == nullptr || weapon->getTemplate() == nullptr) return 0;
    const int strength = weapon->getTemplate()->getStrengthAgainst(strengthType);
    return strength > 0 && weapon->getAmmo() != 0 ? strength : 0;
}

// Three times a strength above 0; strengths come from content, so the product saturates at the
// largest int rather than overflow.
int preferredStrength(int strength) { return strength > INT_MAX / 3 ? INT_MAX : 3 * strength; }

}  // namespace

int choseWeapon(const std::vector<Weapon*>& weapons, int preferred, float distance, int strengthType,
                bool excludeIndirect, bool healing) {
    int best = 0;
    int chosen = -1;
    bool inRangeFound = false;
    const int count = int(weapons.size());
    for (int i = 0; i < count; ++i) {
        const Weapon* weapon = weapons[size_t(i)];
        if (weapon == nullptr || weapon->getTemplate() == nullptr) continue;
        const WeaponTemplate& t = *weapon->getTemplate();
        if (t.healing != healing || (excludeIndirect && t.indirect)) continue;
        const int s = usableStrength(weapon, strengthType);
        if (s <= 0) continue;
        const bool inRange = t.minRange < distance && distance < t.maxRange;
        bool take;
        if (inRange) {
            // The first weapon in range is taken whatever its strength, so an in-range 2 displaces
            // an out-of-range 10; after that, out-of-range weapons are refused.
            take = !inRangeFound || s >= best;
            inRangeFound = true;
        } else {
            take = !inRangeFound && s > best;
        }
        if (!take) continue;
        chosen = i;
        // The weight applies only after the comparison: a preferred 4 must win as 4, then stands
        // as 12 against later weapons, so a later 10 fails.
        best = i == preferred ? preferredStrength(s) : s;
    }
    return chosen;
}

int choseWeaponDistanceIndependent(int preferred, int strengthType, const std::vector<Weapon*>& weapons,
                                   unsigned int kinds) {
    int best = 0;
    int chosen = -1;
    const int count = int(weapons.size());
    for (int i = 0; i < count; ++i) {
        const Weapon* weapon = weapons[size_t(i)];
        if (weapon == nullptr || weapon->getTemplate() == nullptr) continue;
        const WeaponTemplate& t = *weapon->getTemplate();
        if (t.indirect ? (kinds & WKIndirect) == 0 : (kinds & WKDirect) == 0) continue;
        // WKHealing only admits healing weapons, on top of the direct or indirect bit; passed
        // alone it lets nothing through.
        if (t.healing && (kinds & WKHealing) == 0) continue;
        int s = usableStrength(weapon, strengthType);
        if (s <= 0) continue;
        // Weighted before the comparison, unlike in choseWeapon, so a preferred 4 beats a 10
        // wherever it stands in the list.
        if (i == preferred) s = preferredStrength(s);
        if (s > best) {
            best = s;
            chosen = i;
        }
    }
    return chosen;
}

int soldier_choseThrownWeapon(const std::vector<Weapon*>& weapons, int /*preferred*/, float distance,
                              int strengthType) {
    const int count = int(weapons.size());
    for (int i = 0; i < count; ++i) {
        const Weapon* weapon = weapons[size_t(i)];
        if (weapon == nullptr || weapon->getTemplate() == nullptr || !weapon->getTemplate()->isThrown) continue;
        // A distance equal to minRange passes here, whereas choseWeapon counts it as out of range.
        if (usableStrength(weapon, strengthType) > 0 && distance >= weapon->getTemplate()->minRange) return i;
    }
    return -1;
}

}  // namespace vosk::qv::ai
