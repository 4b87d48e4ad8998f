#pragma once
// What one attack plan of a soldier is built from: the bot and its stored firing state, the
// equipment (his soldier) with its plug-ins and control template values, the target, the weapon,
// the distances derived from its range, and the plan's four variables.
#include "AIBotActionPlan/BAPVariable.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IPIMobile;
class WeaponTemplate;

struct BBPFireInfantery::Attack {
    Bot* bot = nullptr;
    FiringState* state = nullptr;
    bool lineOfFire = false;
    unsigned int equipmentHandle = 0;
    Information* equipment = nullptr;
    IPIControlInfo* controlInfo = nullptr;
    IPIMobile* mobile = nullptr;
    bool turnable = false;
    float maxSpeed = 0.0f;
    unsigned long long drive = 0;
    unsigned long long aim = 0;
    int turnControl = 52;
    Information* target = nullptr;
    IPIPhysical* targetPhysical = nullptr;
    Weapon* weapon = nullptr;
    const WeaponTemplate* weaponTemplate = nullptr;
    float preferredDistance = 0.0f;
    bool fireAllowed = false;
    BAPVariable<Weapon*>* weaponVariable = nullptr;
    BAPVariable<unsigned int>* targetVariable = nullptr;
    BAPVariable<bool>* aimValid = nullptr;
    BAPVariable<zarn::Vec3>* aimDirection = nullptr;
};

}  // namespace vosk::qv::ai
