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
// place (`current`): an occupied place then scores 0, and so does a wreck (below). A place a human
// player of the side has just asked for or just left is worth little for 15 s, rising linearly. A
// player's request older than 15 s is forgotten by the bot (the only thing the rating changes).
float calculateVehicleUrgency(Bot* bot, Information* place, const float* enemyStrengths, const float* enemyTypes,
                              bool enter, Information* current, float fireShare, float moveShare, int side);

// Whether the vehicle the place belongs to (the place itself for a vehicle), as the side knows it,
// is a wreck to a bot: its health is down to the share at which its armour is critically damaged
// (it burns, and its engine gives a fifth of its input), or, for a vehicle whose armour has no
// critical level, its damage weighs more than its health by the S curve the bail-out weighs a
// vehicle's damage by, S(1 - h) above S(h), that is it has less than half its health left. No bot
// gets into it or one of its seats, by its own choice, on an order or at a spawn point, and a bot
// in it gets out: it would soon leave it again, or die in it. A soldier is no vehicle, and a place
// whose health cannot be read is no wreck.
bool isWreckToABot(const Information* place, int side);

}  // namespace vosk::qv::ai
