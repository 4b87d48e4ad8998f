// The "Debug" switch of the effects: "Debug.enableParticles", the negation of the emitters'
// class-wide Emitter::mDebugNoParticles. A static command: always active, reached as "Debug".
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/Emitter.h"

namespace vosk::zarn::world {

EffectBindingList debugEffectCommands;

namespace {

SetConsoleClassDefaults sDebugEffectDefaults("Debug", c_fullAccess);

ConsoleProperty<bool> sEnableParticles(debugEffectCommands, "enableParticles", &Emitter::getEnableParticles,
                                       &Emitter::setEnableParticles);

}  // namespace

}  // namespace vosk::zarn::world
