#pragma once
// The menu system as the lists see it: the source of picture handles. The server loads no
// pictures: each path gets a handle of its own the first time it is asked for (from 1, in order),
// and the same handle every later time; the empty path gets one too.
#include <map>
#include <string>

namespace vosk::mosk {

class System {
public:
    virtual ~System() = default;
    virtual int pictureHandle(const std::string& path);
    // The path a handle was given for; empty for a handle never given.
    std::string picturePath(int handle) const;

private:
    std::map<std::string, int> mHandles;
};

}  // namespace vosk::mosk

namespace vosk::zarn::menu {

// The menu system the game's menu makes for itself.
class ZarnSystem final : public mosk::System {};

}  // namespace vosk::zarn::menu
