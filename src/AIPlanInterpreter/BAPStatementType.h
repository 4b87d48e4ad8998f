#pragma once
// The kinds of plan statements; the interpreter keeps entries per kind.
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

// The number of plan statement kinds; it also stands for "no kind" (a plan root that is no statement).
inline constexpr int kBAPStatementTypeCount = 31;

}  // namespace vosk::qv::ai
