#pragma once
// Player-control objects (vehicles and the like): what the network manager needs so far.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

// The template class of projectiles.
inline constexpr uint32_t CID_ProjectileTemplate = 38037;

class IPlayerControlObject : public vosk::zarn::IBase {
public:
    virtual int getPcoId() const = 0;

protected:
    ~IPlayerControlObject() = default;
};

}  // namespace vosk::zarn::world
