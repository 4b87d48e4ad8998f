#pragma once
// The hook through which the game layer asks for a new bot's spawn group without a symbol of the
// AI: the inline `findSuitableSpawnGroup(side)` calls the choice the AI main object installs while
// it lives (`sChooser`; 0 without one). The choice itself is the AI module's bot spawner
// (AI/Module/BotSpawner.h, compiled in AI/Module/BotSpawner.cpp).

namespace vosk::qv::ai {

class IBotSpawner {
public:
    // The id of a spawn point where a new bot of the side can spawn, counted with the side's
    // commander; 0 when there is none.
    static int findSuitableSpawnGroup(int side) { return sChooser != nullptr ? sChooser(side) : 0; }

    using SpawnGroupChooser = int (*)(int side);
    // The choice in use: the AI main object installs `BotSpawner::chooseSpawnGroup` while it lives.
    inline static SpawnGroupChooser sChooser = nullptr;
};

}  // namespace vosk::qv::ai
