#pragma once
// Before a trigger presses a fire button, the bot's active weapon learns how well the bot aims.

namespace vosk::qv::ai {

class Bot;

// For the fire buttons (PIFire, PIAltFire) only: sets the active weapon's aiming deviation from the
// settings' bot skill, the time the bot has had its firing target and how much harder an air target
// is to hit. False when the bot's active slot names no weapon (reported, the statement fails and
// ends: `success` false, `finished` true); true otherwise, also when there is nothing to tell.
bool tellWeaponOfTheAim(Bot* bot, int button, bool& success, bool& finished);

}  // namespace vosk::qv::ai
