#pragma once
// What the ghost scoping takes of the world for every client alike: taken once in a sending pass
// (nothing moves within it) by the first connection whose scope is due.
namespace vosk::zarn::io {
class NetworkableDescriptor;
}

namespace vosk::qv {

class QVPlayer;

// A relevant object: its root's position and what its priority needs.
struct ScopedObject {
    zarn::io::NetworkableDescriptor* descriptor = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // its root's position
    float speed = 0.0f, bonus = 0.0f, basePriority = 0.0f;
    bool controlled = false;  // by the player controllingPlayer
    int controllingPlayer = 0;
};

// A living player's ghosted vehicle, offered to its teammates, and to everyone while the player
// holds a flag.
struct ScopedVehicle {
    const QVPlayer* player = nullptr;
    int team = 0;
    bool flagHolder = false;
    zarn::io::NetworkableDescriptor* descriptor = nullptr;
};

}  // namespace vosk::qv
