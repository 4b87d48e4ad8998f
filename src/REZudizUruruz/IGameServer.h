#pragma once
// The game server: what the network manager needs of it so far.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {
class NetworkableDescriptor;
}

namespace vosk::qv {

inline constexpr uint32_t IID_IGameServer = 120001;

class IGameServer : public vosk::zarn::IBase {
public:
    // A descriptor was registered as scopable (base priority above 0).
    virtual void addScopableGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;
    // A descriptor is being removed.
    virtual void removeGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;
    // A descriptor was registered as static.
    virtual void addStaticGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;

protected:
    ~IGameServer() = default;
};

}  // namespace vosk::qv
