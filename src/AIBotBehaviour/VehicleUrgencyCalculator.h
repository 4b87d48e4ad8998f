#pragma once
// How good one place is for one bot: a vehicle, a seat or gun position of a vehicle, or the bot's
// own soldier. The change behaviours rate every place a bot could take with it and pick the best.
namespace vosk::qv::ai {

class Bot;
class Information;

// The place's urgency for the bot: its fire power against the enemy (what the commander of the
// bot's side reckons of the enemy: `enemyStrengths` and `enemyTypes`, one value per
// battle-strength type) weighted by the fire share, plus its mobility weighted by the move share,
// scaled by its health and raised by its temperature (for a vehicle or seat to get into, the
// temperature is scaled by its health too). `enter` is set when the place is not the bot's current
// place (`current`): an occupied place then scores 0. A place a human player of the
// side has just asked for or just left is worth little for 15 s, rising linearly. A player's
// request older than 15 s is forgotten by the bot (the only thing the rating changes).
float calculateVehicleUrgency(Bot* bot, Information* place, const float* enemyStrengths, const float* enemyTypes,
                              bool enter, Information* current, float fireShare, float moveShare, int side);

}  // namespace vosk::qv::ai
