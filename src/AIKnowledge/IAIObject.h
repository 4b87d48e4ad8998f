#pragma once
// The AI component of a world object: what the AI knows of the object.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::qv::ai {

inline constexpr uint32_t IID_IAIObject = 9990001;

class IAIObject : public vosk::zarn::IBase {
public:
    // Completes the component once its object is initialised.
    virtual void init() = 0;
    // What the game objects tell the AI of their object: the side a player took it for, a change of
    // its items or weapons, and its leaving and rejoining the AI's grid while it rides in a
    // vehicle. The AI's own components act on them; this base ignores them.
    virtual void setSide(int /*team*/) {}
    virtual void update() {}
    virtual void removeFromGrid() {}
    virtual void reInsertInGrid() {}

protected:
    ~IAIObject() = default;
};

}  // namespace vosk::qv::ai
