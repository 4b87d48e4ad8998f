#pragma once
// The level catalogue as the menu asks it: the level being played. The client program's
// single-player pages make it; this program never does, so `levelManager` stays null here.
#include <string>

namespace vosk::qv::menu {

class LevelManager {
public:
    // The name of the current level, or null when there is none.
    virtual const std::string* getCurrentLevelName() const { return nullptr; }

protected:
    ~LevelManager() = default;
};

inline LevelManager* levelManager = nullptr;

}  // namespace vosk::qv::menu
