#include "AIBotActionPlan/BAPStatementType.h"

#include <istream>
#include <ostream>

#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kNames[kBAPStatementTypeCount][2] = {
    {"BAPSTParallel", "Parallel"},
    {"BAPSTSerial", "Serial"},
    {"BAPSTPlanEnd", "PlanEnd"},
    {"BAPSTIf", "If"},
    {"BAPSTWait", "Wait"},
    {"BAPSTWhile", "While"},
    {"BAPSTAimAt", "AImAt"},
    {"BAPSTMoveTo", "MoveTo"},
    {"BAPSTMoveToDirection", "MoveToDirection"},
    {"BAPSTMoveToObject", "MoveToObject"},
    {"BAPSTTrigger", "Trigger"},
    {"BAPSTTriggerContinously", "TriggerContinously"},
    {"BAPSTIdle", "Idle"},
    {"BAPSTResetControls", "ResetControls"},
    {"BAPSTInfoWrapper", "InfoWrapper"},
    {"BAPSTAimingWrapper", "AimingWrapper"},
    {"BAPSTFinishedWrapper", "FinishedWrapper"},
    {"BAPSTWeaponWrapper", "WeaponWrapper"},
    {"BAPSTSense", "Sense"},
    {"BAPSTLookAt", "LookAt"},
    {"BAPSTTurn", "Turn"},
    {"BAPSTRoll3d", "Roll3d"},
    {"BAPSTSoldierPose", "SoldierPose"},
    {"BAPSTUpdateVehicle", "UpdateVehicle"},
    {"BAPSTChangeWeapon", "ChangeWeapon"},
    {"BAPSTICChangeVehicle", "ChangeVehicle"},
    {"BAPSTICScout", "Scout"},
    {"BAPSTICTurnLock", "TurnLock"},
    {"BAPSTEvaluate", "Evaluate"},
    {"BAPSTNotifyBot", "NotifyBot"},
    {"BAPSTPhysicsEnable", "PhysicsEnable"},
};

bool known(int type) { return type >= 0 && type < kBAPStatementTypeCount; }
}  // namespace

const char* statementTypeName(int type) { return known(type) ? kNames[type][0] : nullptr; }
const char* statementTypeShortName(int type) { return known(type) ? kNames[type][1] : nullptr; }

int statementTypeFromName(const std::string& word) {
    for (int type = 0; type < kBAPStatementTypeCount; ++type)
        if (word == kNames[type][0] || word == kNames[type][1]) return type;
    return kBAPStatementTypeCount;
}

std::istream& operator>>(std::istream& in, BAPStatementType& type) {
    std::string word;
    in >> word;
    const int found = statementTypeFromName(word);
    if (!known(found)) zarn::streamWarning() << "Error: " << word << " is an unknown BAPStatementType.";
    type = static_cast<BAPStatementType>(found);
    return in;
}

std::ostream& operator<<(std::ostream& out, BAPStatementType type) {
    if (const char* name = statementTypeName(type))
        out << name;
    else
        zarn::streamWarning() << "Error: " << static_cast<int>(type) << " is an unknown BAPStatementType.";
    return out;
}

}  // namespace vosk::qv::ai
