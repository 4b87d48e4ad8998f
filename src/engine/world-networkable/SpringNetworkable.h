#pragma once
// The spring networkable, so far its class-wide switch: while it is set, the spring component's
// reader may apply a received spring state directly to the object and its spring.
namespace vosk::zarn::world {

class SpringNetworkable {
public:
    // On at start-up; "NetworkableInfo.enableSpringFix" reads and sets it.
    inline static bool globalUseSpringFix = true;
};

}  // namespace vosk::zarn::world
