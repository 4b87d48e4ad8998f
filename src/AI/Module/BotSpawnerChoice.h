#pragma once
// The strategic AI's choice of a spawn group for a new bot of a side: every eligible spawn group
// of the side that some strategic object holds is weighed by that object's heat for the side and
// by the empty vehicles an area knows around it, less the bots already sent there in the
// commander's present update, and one is drawn at random by those weights (a single eligible group
// is chosen without a draw). The commander that
// makes the choice counts it; 0 when the side has no commander, no strategic object manager, no
// spawn group or none inside a strategic object.
namespace vosk::qv::ai {

int strategicSpawnGroup(int side);

// Makes the strategic choice the one the bot spawner asks first.
void installStrategicSpawnGroupChoice();

}  // namespace vosk::qv::ai
