#pragma once
// The networked game as the game events see it: what a client has confirmed of the objects
// created on it and of a map reset.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::qv {

inline constexpr uint32_t IID_IGameNetworked = 120003;

class IGameNetworked : public vosk::zarn::IBase {
public:
    // The client of the connection has created the object: its state may be replicated to it.
    virtual void confirmGhost(int connectionId, uint16_t networkId) = 0;
    // The client of the connection has taken the map reset.
    virtual void confirmReset(int connectionId) = 0;

protected:
    ~IGameNetworked() = default;
};

// The global game's networked interface, or null when there is no game or it has none.
IGameNetworked* getGameNetworked();

}  // namespace vosk::qv
