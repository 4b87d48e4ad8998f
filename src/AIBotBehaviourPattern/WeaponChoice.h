#pragma once
// Picking the weapon of a bot's weapon list to use against a target. Each answers the weapon's
// index in the list (the armament's slot, which the plans and setActiveWeapon take), or -1 when
// no weapon qualifies. A weapon qualifies only when it is there, has rounds (getAmmo not 0) and
// its template has a strength above 0 against the target's strength type. They read the weapons
// and change nothing; one pass over the list, no allocation.
#include <vector>

namespace vosk::qv::ai {

class Weapon;

// By strength against the target's type, preferring weapons whose range holds the distance
// (minRange < distance < maxRange). Among weapons in range a later one of equal strength wins; among
// those out of range, while none is in range, the earlier one. The preferred weapon counts three
// times its strength once it has been taken, so it only holds against weapons after it.
// `excludeIndirect` leaves out indirect-fire weapons; `healing` chooses among healing weapons
// only (else never one).
int choseWeapon(const std::vector<Weapon*>& weapons, int preferred, float distance, int strengthType,
                bool excludeIndirect, bool healing);

// The kinds a distance-independent choice may take, as bits.
enum WeaponKindBits : unsigned int { WKDirect = 1, WKIndirect = 2, WKHealing = 4, WKAll = 7 };

// By strength alone (the preferred weapon three times), among the kinds `kinds` lets through; an
// earlier weapon wins a tie.
int choseWeaponDistanceIndependent(int preferred, int strengthType, const std::vector<Weapon*>& weapons,
                                   unsigned int kinds);

// The first thrown weapon whose minimum range is not beyond the distance; how far beyond its
// maximum range the target stands is not looked at. `preferred` is not used.
int soldier_choseThrownWeapon(const std::vector<Weapon*>& weapons, int preferred, float distance, int strengthType);

}  // namespace vosk::qv::ai
