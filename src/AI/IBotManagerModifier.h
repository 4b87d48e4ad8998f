#pragma once
// The tuning side of the bot manager. Its operations come with the bot manager's tuning.
#include "AIUtils/AISingleton.h"

namespace vosk::qv::ai {

class IBotManagerModifier {
public:
    IBotManagerModifier() { registerSingleton(instance, this, "AI/IBotManagerModifier", __LINE__, "instance == 0", "IBotManagerModifier is singleton"); }
    virtual ~IBotManagerModifier() { instance = nullptr; }
    IBotManagerModifier(const IBotManagerModifier&) = delete;
    IBotManagerModifier& operator=(const IBotManagerModifier&) = delete;

    static IBotManagerModifier* getInstance() { return instance; }
    // The implementing object's IBotManagerModifier part; null while none exists.
    inline static IBotManagerModifier* instance = nullptr;
};

}  // namespace vosk::qv::ai
