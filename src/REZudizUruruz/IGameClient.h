#pragma once
// The client game's own interface beside the networked one: so far the hand-over of the corrected
// state of the object the local player controls, which the ghost stream reads from the server.
#include <cstdint>

#include "REZudizUruruz/IGameNetworked.h"

namespace vosk::zarn::io {
class BitStream;
}

namespace vosk::qv {

inline constexpr uint32_t IID_IGameClient = 120002;

class IGameClient : public IGameNetworked {
public:
    // The server's state of the controlled object `objectId` as of its tick, with the last action
    // index it processed from this client and the simulation's frame time; false fails the read.
    virtual bool handleCorrection(zarn::io::BitStream* stream, uint16_t objectId, int actionIndex, uint32_t tick,
                                  float frameTime) = 0;

protected:
    ~IGameClient() = default;
};

}  // namespace vosk::qv
