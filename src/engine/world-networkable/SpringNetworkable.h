#pragma once
// The spring networkable, so far its class-wide switch and its debug print: while the switch is
// set, the spring component's reader may apply a received spring state directly to the object and
// its spring.
namespace vosk::zarn::world {

class PhysicsSpring;

class SpringNetworkable {
public:
    virtual ~SpringNetworkable() = default;

    // On at start-up; "NetworkableInfo.enableSpringFix" reads and sets it.
    inline static bool globalUseSpringFix = true;

    // The debug print of a spring's replicated state; it prints nothing.
    void printSpringInfo(PhysicsSpring*) {}
};

}  // namespace vosk::zarn::world
