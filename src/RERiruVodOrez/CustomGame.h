#pragma once
// The description of one installed mod, as the start-up finds it and the menus show it.
#include <list>
#include <string>

namespace vosk::qv {

struct CustomGame {
    std::string id;              // the mod's folder under "Mods"
    std::string name;            // a text key
    std::string serverInfoIcon;  // a picture path
    std::string version;
    std::string url;
    std::string info;  // a text key, or a text with "_" for blanks
    std::list<std::string> modPaths;
};

}  // namespace vosk::qv
