#include "Engine/BoneAnimation/AnimModule.h"

#include <array>
#include <utility>

#include "Engine/BoneAnimation/Skeleton.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::animationTools {

namespace {

// The constants the animation scripts use, in the order they are defined. A console that already
// holds one (the game object module may define them first) keeps its value.
constexpr std::array<std::pair<const char*, unsigned>, 4> kAnimationConstants{{
    {"c_True", 1},
    {"c_False", 0},
    {"c_AsmLooping", 1},
    {"c_AsmPlayOnce", 0},
}};

}  // namespace

bool AnimModule::init() {
    // Once a process: a restart closes and starts the modules again, and the registry keeps what
    // it was given, so a second registration would list every command twice.
    static const bool registered = mainConsoleObjects.registerConsoleObjects(animationStateMachineCommands());
    (void)registered;
    anim::Skeleton::initMemory();
    for (const auto& [name, value] : kAnimationConstants) io::addConstantHelper(name, value);
    return true;
}

bool AnimModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(animationStateMachineCommands());
    anim::Skeleton::closeMemory();
    return true;
}

}  // namespace vosk::zarn::animationTools
