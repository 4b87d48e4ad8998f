#pragma once
// The opening the turret aim and look entries share: a bot that is no bot main object is reported,
// a statement whose break condition holds ends with success, and one whose bot has no vehicle
// record fails and ends. The statement's last horizontal angle is then pi.
namespace vosk::qv::ai {

class Bot;
class BAPCondition;
class Information;

struct TurretEntryOpening {
    const char* path;
    const char* onBreak = nullptr;      // a debug line when the break condition holds
    const char* onNoVehicle = nullptr;  // a debug line without a vehicle record
};

// True when the statement has ended here (`success` and `finished` are set and the caller only
// sets the last roll to pi); else `vehicle` is the bot's vehicle record and `finished` false.
bool turretEntryEnds(const TurretEntryOpening& opening, Bot* bot, BAPCondition* breakCondition, bool& success,
                     bool& finished, Information*& vehicle);

}  // namespace vosk::qv::ai
