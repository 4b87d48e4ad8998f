#pragma once
// The soldier: what the game-event manager needs so far.
#include <cstdint>

namespace vosk::zarn::world {

// The template class of soldiers.
inline constexpr uint32_t CID_QVSoldierTemplate = 38035;

// An object whose template is of the soldier class is a QVSoldier.
class QVSoldier {
public:
    // The object id of the soldier's kit object (0: none).
    virtual unsigned getKitId() const = 0;

protected:
    ~QVSoldier() = default;
};

}  // namespace vosk::zarn::world
