#pragma once
// The general options of the local player as the game sets them from code. The server has no
// options pages: the name is kept for the process and saving writes nothing.
#include <string>

namespace vosk::qv::menu {

class GeneralOptions {
public:
    static void setPlayerName(const std::string& name) { playerName() = name; }
    static const std::string& getPlayerName() { return playerName(); }

private:
    static std::string& playerName() {
        static std::string name;
        return name;
    }
};

// Saves the general options; without options pages there is nothing to write.
inline void saveGeneralOptionsFromCode() {}

}  // namespace vosk::qv::menu
