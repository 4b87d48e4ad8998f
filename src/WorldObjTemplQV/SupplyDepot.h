#pragma once
// Supply depots: the game-mode objects that refill the soldiers and vehicles near them. So far what
// the round rules need of them: the return to a new round's state, and the rules' debug lines.
#include <cstdint>

namespace vosk::zarn::world {

// The template class of supply depots.
inline constexpr uint32_t CID_SupplyDepotTemplate = 38052;

class SupplyDepot {
public:
    // Back to the state of a new round.
    virtual void reset() = 0;
    // Writes the depot's state to the debug channel.
    virtual void debugInfo() {}

protected:
    ~SupplyDepot() = default;
};

}  // namespace vosk::zarn::world
