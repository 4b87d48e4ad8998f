#pragma once
// The menu system the game's menu makes for itself, on the menu framework's system. The server
// loads no pictures: each picture name gets a handle of its own the first time it is asked for
// (from 1, in order), and the same handle every later time; the empty name gets one too.
#include <map>
#include <string>

#include "menuframework/System.h"

namespace vosk::zarn::menu {

class ZarnSystem final : public mosk::System {
public:
    using mosk::System::System;

    int pictureHandle(const char* name) override;
    // The name a handle was given for; empty for a handle never given.
    std::string picturePath(int handle) const;

private:
    std::map<std::string, int> mHandles;
};

}  // namespace vosk::zarn::menu
