#pragma once
// The effect module's script commands. They form one list in a fixed order, made of runs by kind:
// the "ObjectTemplate" commands of emitters, particles, sprite particles, effect bundles, lights and
// lens-flare templates, then the "lensFlare", "skidMark", "Debug" and "Object" commands. Each file
// of commands fills the list of its run and opens with SetConsoleClassDefaults(word, c_fullAccess)
// of its console object; the module registers the runs in the order of effectCommands() in
// EffectCommands.cpp. A run whose commands are not written yet is an empty list defined there; the
// file that fills a run defines its list itself, above its commands, and takes it out of
// EffectCommands.cpp.
//
// What every effect command shares:
// - A template command is active while the active template implements its kind's class id
//   (TemplateCommandsOf and kOnTemplateOf in TemplateCommands.h) and acts on that template, fetched
//   anew at every call. The "lensFlare", "skidMark" and "Debug" commands are always active; all
//   commands are dynamic but skidMark.numSkidMarks and Debug.enableParticles, so an always-active
//   dynamic command takes kAlwaysActive.
// - A property queries with no argument and sets with one; any other count does nothing. A method
//   runs only with its argument count. Every argument goes through its type's reader into a holder
//   the binding keeps from call to call (ConsoleBinding.h): "bool" is true only for 1, "int",
//   "float" and the vectors ("Vec2", "Vec3", "Math::Vec3", "Vec4", ConsoleMathTypes.h) read as
//   numbers that are 0 when missing, "_STL::string" is the first word, "uint" is GeomConsoleTypes.h's,
//   and "RandomDistribution" and "OverTimeDistribution" read and write the texts of Distributions.h.
#include <list>

#include "Engine/WorldObjTemplBase/TemplateCommands.h"
#include "Engine/WorldObjTemplFx/ConsoleDistribution.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

using EffectBindingList = std::list<ConsoleObject*>;

// ---- The runs, in registration order (console object, the target) ----
// ObjectTemplate, access 2, dynamic.
extern EffectBindingList emitterTemplateCommands;         // emitter templates, 38005
extern EffectBindingList particleTemplateCommands;        // mesh particle templates, 38011
extern EffectBindingList spriteParticleTemplateCommands;  // sprite particle templates, 38048
extern EffectBindingList effectBundleTemplateCommands;    // effect bundle templates, 38004
extern EffectBindingList lightTemplateCommands;           // light templates, 38010
extern EffectBindingList lensFlareTemplateCommands;       // lens flare templates, 38009
// lensFlare, skidMark, Debug: the effects' global switches and databases, always active.
extern EffectBindingList lensFlareCommands;
extern EffectBindingList skidMarkCommands;
extern EffectBindingList debugEffectCommands;
// Object: the active object while it is a lens flare.
extern EffectBindingList lensFlareObjectCommands;

// Every command of the module in registration order.
const EffectBindingList& effectCommands();

// The activity test of an always-active command that is dynamic all the same.
inline bool alwaysActive() { return true; }
inline constexpr ConsoleBindingOptions kAlwaysActive{.active = &alwaysActive};

}  // namespace vosk::zarn::world
