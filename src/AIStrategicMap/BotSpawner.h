#pragma once
// Where a new bot of a side enters the world. The strategic AI makes the choice; until it exists,
// the choice is the one the game installs as the spawn-group chooser (the first group the side's
// team owns), and without one no spawn group is available.
namespace vosk::qv::ai {

class BotSpawner {
public:
    // The id of a spawn group where a bot of the side can spawn; 0 when there is none.
    static int findSuitableSpawnGroup(int side) { return sChooser != nullptr ? sChooser(side) : 0; }

    using SpawnGroupChooser = int (*)(int side);
    // The chooser in use; null while the AI has none.
    inline static SpawnGroupChooser sChooser = nullptr;
};

}  // namespace vosk::qv::ai
