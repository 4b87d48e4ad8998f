#pragma once
// Where a new bot of a side enters the world. The strategic AI makes the choice once it runs (it
// installs its choice below); where it has none to give (no strategic AI, or no eligible spawn
// group inside any strategic object), the choice is the one the game installs as the spawn-group
// chooser (the first group the side's team owns), and without either no spawn group is available.
namespace vosk::qv::ai {

class BotSpawner {
public:
    // The id of a spawn group where a bot of the side can spawn; 0 when there is none.
    static int findSuitableSpawnGroup(int side) {
        if (sStrategicChoice != nullptr)
            if (const int group = sStrategicChoice(side); group > 0) return group;
        return sChooser != nullptr ? sChooser(side) : 0;
    }

    using SpawnGroupChooser = int (*)(int side);
    // The game's chooser; null while the game has installed none.
    inline static SpawnGroupChooser sChooser = nullptr;
    // The strategic AI's choice, weighed by the heat and the empty vehicles of the strategic
    // object at each spawn group; 0 from it leaves the choice to the game's chooser.
    inline static SpawnGroupChooser sStrategicChoice = nullptr;
};

}  // namespace vosk::qv::ai
