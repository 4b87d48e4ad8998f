#pragma once
// The score manager: the points of the score events, the teams' scores and the round's winner.
// Only its global and ids so far: the game server registers its networkable part at level load.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IScoreManager = 50360;
inline constexpr uint32_t CID_ScoreManager = 50361;

class IScoreManager : public IBase {
public:
    // How the round was won and by which team; 0 while undecided.
    virtual int getVictoryType() const { return 0; }
    virtual int getWinner() const { return 0; }

protected:
    ~IScoreManager() = default;
};

// The score manager of the world; null until start-up makes it.
inline IScoreManager* scoreManager = nullptr;

}  // namespace vosk::zarn::world
