#pragma once
// Entry points: the places through which a player takes control of a vehicle.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IPlayer;

inline constexpr uint32_t IID_IEntryPointObject = 50022;

class IEntryPointObject : public IBase {
public:
    // Gives the player the entry point; writes the input id it gives the player.
    virtual bool enter(IPlayer* player, int& inputId) = 0;
    virtual bool exit(IPlayer* player) = 0;
    // The player using it, or null.
    virtual IPlayer* getPlayer() = 0;

protected:
    ~IEntryPointObject() = default;
};

}  // namespace vosk::zarn::world
