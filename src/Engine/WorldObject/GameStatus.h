#pragma once
// The phase of a round on the game server and the kinds of score event. Both reach the clients in
// game events: the status in 8 bits, a score message as a value 0 to 8 in 4 bits.
#include <cstdint>

namespace vosk::qv {

// The server holds 1 to 4: 4 while the game is paused (toggled by the pause command, the status
// before the pause comes back with the next toggle). 5 is announced to the clients before the
// process restarts and is never kept.
enum GameStatus : int32_t {
    GSPlaying = 1,
    GSEndGame = 2,
    GSPreGame = 3,
    GSPaused = 4,
    GSRestartServer = 5,
};

}  // namespace vosk::qv

namespace vosk::zarn::world {

// What a score event books is the score manager's business; it ignores values above 6, and the
// event carrying one accepts up to 8.
enum ScoreMsg : int32_t {
    SMCapture = 0,
    SMAttack = 1,
    SMDefence = 2,
    SMKill = 3,
    SMDeath = 4,
    SMDeathByEnemy = 5,
    SMTeamKill = 6,
    SMAlive = 7,
};
inline constexpr uint32_t kHighestScoreMsgOnWire = 8;

}  // namespace vosk::zarn::world
