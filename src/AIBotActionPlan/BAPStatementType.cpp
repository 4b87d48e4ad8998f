/*
 * Translates statement kinds to and from their script words through a single table. Each kind has
 * two neighbouring rows, the full name and then the short one, so the name functions index the
 * table directly while the word lookup searches it. The stream operators hand the same table to
 * the shared enum reader and writer. Rows must therefore stay in kind order, and a new kind needs
 * its enum value, a higher count and both rows together.
 */
#include "AIBotActionPlan/BAPStatementType.h"

#include <istream>
#include <ostream>

#include "AIUtils/EnumText.h"

namespace vosk::qv::ai {

namespace {
// Each kind's full name, then its short form; row i * 2 is kind i's full name.
constexpr EnumText kStatementTypeTexts[kBAPStatementTypeCount * 2] = {
    {"BAPSTParallel", 0},
    {"Parallel", 0, EnumText::Read},
    {"BAPSTSerial", 1},
    {"Serial", 1, EnumText::Read},
    {"BAPSTPlanEnd", 2},
    {"PlanEnd", 2, EnumText::Read},
    {"BAPSTIf", 3},
    {"If", 3, EnumText::Read},
    {"BAPSTWait", 4},
    {"Wait", 4, EnumText::Read},
    {"BAPSTWhile", 5},
    {"While", 5, EnumText::Read},
    {"BAPSTAimAt", 6},
    {"AImAt", 6, EnumText::Read},
    {"BAPSTMoveTo", 7},
    {"MoveTo", 7, EnumText::Read},
    {"BAPSTMoveToDirection", 8},
    {"MoveToDirection", 8, EnumText::Read},
    {"BAPSTMoveToObject", 9},
    {"MoveToObject", 9, EnumText::Read},
    {"BAPSTTrigger", 10},
    {"Trigger", 10, EnumText::Read},
    {"BAPSTTriggerContinously", 11},
    {"TriggerContinously", 11, EnumText::Read},
    {"BAPSTIdle", 12},
    {"Idle", 12, EnumText::Read},
    {"BAPSTResetControls", 13},
    {"ResetControls", 13, EnumText::Read},
    {"BAPSTInfoWrapper", 14},
    {"InfoWrapper", 14, EnumText::Read},
    {"BAPSTAimingWrapper", 15},
    {"AimingWrapper", 15, EnumText::Read},
    {"BAPSTFinishedWrapper", 16},
    {"FinishedWrapper", 16, EnumText::Read},
    {"BAPSTWeaponWrapper", 17},
    {"WeaponWrapper", 17, EnumText::Read},
    {"BAPSTSense", 18},
    {"Sense", 18, EnumText::Read},
    {"BAPSTLookAt", 19},
    {"LookAt", 19, EnumText::Read},
    {"BAPSTTurn", 20},
    {"Turn", 20, EnumText::Read},
    {"BAPSTRoll3d", 21},
    {"Roll3d", 21, EnumText::Read},
    {"BAPSTSoldierPose", 22},
    {"SoldierPose", 22, EnumText::Read},
    {"BAPSTUpdateVehicle", 23},
    {"UpdateVehicle", 23, EnumText::Read},
    {"BAPSTChangeWeapon", 24},
    {"ChangeWeapon", 24, EnumText::Read},
    {"BAPSTICChangeVehicle", 25},
    {"ChangeVehicle", 25, EnumText::Read},
    {"BAPSTICScout", 26},
    {"Scout", 26, EnumText::Read},
    {"BAPSTICTurnLock", 27},
    {"TurnLock", 27, EnumText::Read},
    {"BAPSTEvaluate", 28},
    {"Evaluate", 28, EnumText::Read},
    {"BAPSTNotifyBot", 29},
    {"NotifyBot", 29, EnumText::Read},
    {"BAPSTPhysicsEnable", 30},
    {"PhysicsEnable", 30, EnumText::Read},
};
// The ending of the warning text, shared by the reader and the writer.
constexpr const char* kStatementTypeClosing = " is an unknown BAPStatementType.";

// Guards the table indexing below: a kind read from a script can be 31, which would point past the
// last row.
bool known(int type) { return type >= 0 && type < kBAPStatementTypeCount; }
}  // namespace

// Kind 25 reads row 50, "BAPSTICChangeVehicle".
const char* statementTypeName(int type) { return known(type) ? kStatementTypeTexts[type * 2].text : nullptr; }
// The short form is the odd row after it: kind 25 reads row 51, "ChangeVehicle".
const char* statementTypeShortName(int type) { return known(type) ? kStatementTypeTexts[type * 2 + 1].text : nullptr; }

// Searches full and short names alike and returns the row's value, not its index. Case matters:
// "AImAt" gives 6, while "AimAt" matches no row and gives 31.
int statementTypeFromName(const std::string& word) {
    for (const EnumText& entry : kStatementTypeTexts)
        if (word == entry.text) return entry.value;
    // The count lies one past the last kind, so callers can tell a failed lookup from every real
    // kind.
    return kBAPStatementTypeCount;
}

// The count is passed as the value to leave behind for an unknown word, in agreement with
// statementTypeFromName.
std::istream& operator>>(std::istream& in, BAPStatementType& type) {
    return readEnum(in, type, kStatementTypeTexts, kBAPStatementTypeCount, kStatementTypeClosing);
}

std::ostream& operator<<(std::ostream& out, BAPStatementType type) {
    return writeEnum(out, type, kStatementTypeTexts, kStatementTypeClosing);
}

}  // namespace vosk::qv::ai
