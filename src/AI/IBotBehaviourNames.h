#pragma once
// The bots' behaviour names as the parts below the AI module read them: the id a name stands for.
// The AI module's behaviour manager is the one implementation; the newest one is the instance, and
// none exists before the AI module makes it.
#include <string>

namespace vosk::qv::ai {

class IBotBehaviourNames {
public:
    IBotBehaviourNames() { instance = this; }
    virtual ~IBotBehaviourNames() {
        if (instance == this) instance = nullptr;
    }
    IBotBehaviourNames(const IBotBehaviourNames&) = delete;
    IBotBehaviourNames& operator=(const IBotBehaviourNames&) = delete;

    // -1 for a name no id bears.
    virtual int getBehaviourId(const std::string& name) const = 0;

    // The id of the name with the AI's behaviour names; -1 without them.
    static int idOf(const std::string& name) { return instance != nullptr ? instance->getBehaviourId(name) : -1; }

    inline static IBotBehaviourNames* instance = nullptr;
};

}  // namespace vosk::qv::ai
