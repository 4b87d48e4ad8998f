#pragma once
// The kinds of plan statements. The interpreter keeps one row per kind, and its masks of the kinds
// it can run are 32 bits wide, so a kind stays below 32.
#include <iosfwd>
#include <string>

namespace vosk::qv::ai {

enum BAPStatementType : int {
    BAPSTParallel = 0,
    BAPSTSerial = 1,
    BAPSTPlanEnd = 2,
    BAPSTIf = 3,
    BAPSTWait = 4,
    BAPSTWhile = 5,
    BAPSTAimAt = 6,
    BAPSTMoveTo = 7,
    BAPSTMoveToDirection = 8,
    BAPSTMoveToObject = 9,
    BAPSTTrigger = 10,
    BAPSTTriggerContinously = 11,
    BAPSTIdle = 12,
    BAPSTResetControls = 13,
    BAPSTInfoWrapper = 14,
    BAPSTAimingWrapper = 15,
    BAPSTFinishedWrapper = 16,
    BAPSTWeaponWrapper = 17,
    BAPSTSense = 18,
    BAPSTLookAt = 19,
    BAPSTTurn = 20,
    BAPSTRoll3d = 21,
    BAPSTSoldierPose = 22,
    BAPSTUpdateVehicle = 23,
    BAPSTChangeWeapon = 24,
    BAPSTICChangeVehicle = 25,
    BAPSTICScout = 26,
    BAPSTICTurnLock = 27,
    BAPSTEvaluate = 28,
    BAPSTNotifyBot = 29,
    BAPSTPhysicsEnable = 30,
};

// The number of statement kinds; as a value it is what an unknown word reads as.
inline constexpr int kBAPStatementTypeCount = 31;

// The full name ("BAPSTParallel" ...) and the short one ("Parallel" ...; "AImAt" for 6, and the
// interrupt controls without their "IC"); null outside 0..30.
const char* statementTypeName(int type);
const char* statementTypeShortName(int type);
// The kind a word names by its full or short name, compared exactly; kBAPStatementTypeCount when
// it names none.
int statementTypeFromName(const std::string& word);

// The script forms: the reader takes one word and leaves 31 with a warning for a word it does not
// know; the writer prints the full name, and for a value outside the kinds nothing, with a warning.
std::istream& operator>>(std::istream& in, BAPStatementType& type);
std::ostream& operator<<(std::ostream& out, BAPStatementType type);

}  // namespace vosk::qv::ai
