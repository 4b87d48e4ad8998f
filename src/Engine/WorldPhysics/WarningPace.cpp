#include "Engine/WorldPhysics/WarningPace.h"

#include "Engine/Core/Clock.h"
#include "Engine/Io/System.h"

namespace vosk::zarn::world {

// The pace follows the clock start-up hands down, as the step does.
bool WarningPace::allow() { return mLimit.allow(io::System::clock().seconds(), 1); }

}  // namespace vosk::zarn::world
