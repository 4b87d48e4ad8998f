#pragma once
// Supply depots: the game-mode objects that hand out ammunition, health and armour within their
// radius. So far what the round's restart and the rules' debug lines need of them.
#include <cstdint>

namespace vosk::zarn::world {

// The template class of supply depots.
inline constexpr uint32_t CID_SupplyDepotTemplate = 38052;

class SupplyDepot {
public:
    // Back to full stores, as at the start of a round.
    virtual void reset() {}
    // Writes the depot's state to the debug channel.
    virtual void debugInfo() {}

protected:
    ~SupplyDepot() = default;
};

}  // namespace vosk::zarn::world
