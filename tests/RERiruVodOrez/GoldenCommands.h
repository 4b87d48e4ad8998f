#pragma once
// The golden list of the game layer's commands (data/GameLayerCommands.txt), read once: each
// command's descriptor as the list writes it and what must exist for it to be active.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace korrin_test {

struct GoldenCommand {
    std::string object;
    std::string method;
    std::string
        descriptor;  // object method type access min-args max-args return-type argument-types value-kinds dynamic
    std::string activity;
    int type = 0;  // 0 method, 1 property
    int minArgs = 0;
    int maxArgs = 0;
};

inline std::vector<GoldenCommand> readGoldenCommands() {
    std::ifstream in(std::string(korrin_test::sourceDir()) + "/tests/RERiruVodOrez/data/GameLayerCommands.txt");
    std::vector<GoldenCommand> commands;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t lastBlank = line.rfind(' ');
        GoldenCommand c;
        c.descriptor = line.substr(0, lastBlank);
        c.activity = line.substr(lastBlank + 1);
        int access = 0;
        std::istringstream(line) >> c.object >> c.method >> c.type >> access >> c.minArgs >> c.maxArgs;
        commands.push_back(c);
    }
    return commands;
}

inline const std::vector<GoldenCommand>& goldenCommands() {
    static const std::vector<GoldenCommand> commands = readGoldenCommands();
    return commands;
}

// Whether the dedicated server keeps the command active: those on Setup, its menu and the menu's
// map node and chat list, the game server and its interfaces, the network manager, the render
// view, and the class-name ones; with `activePlayer`, also those on the active player.
inline bool activeOnServer(const GoldenCommand& c, bool activePlayer = false) {
    for (const char* act :
         {"setup", "menu", "mapnode", "chatlist", "game", "server", "networked", "network", "view", "always"})
        if (c.activity == act) return true;
    return activePlayer && c.activity == "player";
}

}  // namespace korrin_test
