#pragma once
// The text a paste into a menu edit field inserts. No clipboard is connected on this platform: the
// text is always empty, so a paste leaves a field as it was.
#include <string>

namespace vosk::qv::menu {

class Clipboard {
public:
    static std::string getClipboard() { return {}; }
};

}  // namespace vosk::qv::menu
