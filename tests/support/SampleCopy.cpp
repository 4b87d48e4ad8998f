/*
 * Clones a game folder, then edits the clone's settings as one string, so a server started there
 * uses ports this process has reserved.
 */
#include "SampleCopy.h"

#include <fstream>
#include <sstream>
#include <string>

#include "TestPorts.h"
#include "TextPattern.h"

namespace fs = std::filesystem;

namespace korrin_test {

fs::path settingsFile(const fs::path& gameDir) {
    return gameDir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
}

int copySample(const fs::path& sample, const fs::path& dir) {
    fs::copy(sample, dir, fs::copy_options::recursive);
    fs::remove_all(dir / "mods" / "KORRIN" / "Logs");
    const fs::path settings = settingsFile(dir);
    std::ostringstream read;
    read << std::ifstream(settings, std::ios::binary).rdbuf();
    std::string text = read.str();
    const std::string portLine = R"(game\.setServerPort [0-9]*)";
    // Leaves before any port is reserved; the copied folder stays on disk.
    if (!containsMatch(text, portLine)) return -1;
    const int gamePort = reservedPortWithOffset(kAseQueryOffset);
    text = replaceAll(text, portLine, "game.setServerPort " + std::to_string(gamePort));
    text = replaceAll(text, R"(game\.setGamespyPort [0-9]*)", "game.setGamespyPort " + std::to_string(reservedPort()));
    // Appended, so no earlier line is needed; the leading newline keeps it off an unterminated
    // last line.
    text += "\ngame.gamespyLanPort " + std::to_string(reservedPort()) + "\n";
    // The temporary stream closes with this statement, so the file is written before the port is
    // returned.
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;
    return gamePort;
}

}  // namespace korrin_test
