/*
 * Numbers picture names in one map, which is searched by value for the way back.
 */
#include "QvMenu/MenuSystem.h"

namespace vosk::zarn::menu {

int ZarnSystem::pictureHandle(const char* name) {
    // emplace leaves a known name's handle as it is; a null name counts as the empty one.
    auto [entry, added] = mHandles.emplace(name != nullptr ? name : "", static_cast<int>(mHandles.size()) + 1);
    return entry->second;
}

std::string ZarnSystem::picturePath(int handle) const {
    for (const auto& [path, given] : mHandles)
        if (given == handle) return path;
    return std::string();
}

}  // namespace vosk::zarn::menu
