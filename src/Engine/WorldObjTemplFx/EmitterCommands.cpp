// The emitter templates' 29 properties, "ObjectTemplate.looping 1" and the like, in the table's
// order: the template given off, the switches, the start chance, the random settings and the
// intensity curve. Each copies the whole value but the start chance, which keeps only 0 to 1.
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/EmitterTemplate.h"

namespace vosk::zarn::world {

// Binds console words to the getters and setters of the active emitter template, one static object
// per property. Each object joins this list as it is constructed, and statics within a file are
// constructed from top to bottom, so the list must stand first and the order of definitions is the
// order of registration. effectCommands() copies the pointers on its first call, which therefore
// has to come after these statics are built.
EffectBindingList emitterTemplateCommands;

namespace {

using OnEmitter = TemplateCommandsOf<EmitterTemplate, CID_EmitterTemplate>;
using ET = EmitterTemplate;
using Rd = RandomDistribution;
// A reference to the list and not a second one, so whatever is added through it is seen by
// effectCommands().
EffectBindingList& sEmitterCommands = emitterTemplateCommands;

// Has to precede the properties, which are given only their own word and not the "ObjectTemplate"
// before it.
SetConsoleClassDefaults sEmitterDefaults("ObjectTemplate", c_fullAccess);

// The child template's name is written back into the template's script.
ConsoleProperty<std::string> sEmitterTemplate(
    sEmitterCommands, "template", &getOfActiveTemplate<ET, CID_EmitterTemplate, std::string, &ET::getTemplate>,
    &setOnActiveTemplate<ET, CID_EmitterTemplate, std::string, &ET::setTemplate>,
    kOnTemplateOfScriptText<CID_EmitterTemplate>);
// A named static because the list holds pointers: the object must live as long as the list is
// used.
ConsoleProperty<bool> sEmitterUseCameraOrientation =
    OnEmitter::property<bool, &ET::getUseCameraOrientation, &ET::setUseCameraOrientation>(sEmitterCommands,
                                                                                          "useCameraOrientation");
// Decides what a stop does: on, the emitter draws a new life and can be started again; off, it is
// destroyed if it has no parent.
ConsoleProperty<bool> sEmitterLooping =
    OnEmitter::property<bool, &ET::getLooping, &ET::setLooping>(sEmitterCommands, "looping");
// Acts only on emitters without a parent, at their init.
ConsoleProperty<bool> sEmitterStartAtCreation =
    OnEmitter::property<bool, &ET::getStartAtCreation, &ET::setStartAtCreation>(sEmitterCommands, "startAtCreation");
// At 0 the speed has no influence on the rate; at 10, an emitter moving at 5 gives off half as
// much.
ConsoleProperty<float> sEmitterIntensityAtSpeed =
    OnEmitter::property<float, &ET::getIntensityAtSpeed, &ET::setIntensityAtSpeed>(sEmitterCommands,
                                                                                   "intensityAtSpeed");
ConsoleProperty<bool> sEmitterAddEmitterSpeed =
    OnEmitter::property<bool, &ET::getAddEmitterSpeed, &ET::setAddEmitterSpeed>(sEmitterCommands, "addEmitterSpeed");
ConsoleProperty<float> sEmitterSpeedScale =
    OnEmitter::property<float, &ET::getEmitterSpeedScale, &ET::setEmitterSpeedScale>(sEmitterCommands,
                                                                                     "emitterSpeedScale");
// Compared with a uniform draw between 0 and 1 at each start, so 0.25 lets about one start in four
// through.
ConsoleProperty<float> sEmitterStartProbability =
    OnEmitter::property<float, &ET::getStartProbability, &ET::setStartProbability>(sEmitterCommands,
                                                                                   "startProbability");
// The value 300 counts as the default and is left out of the written script.
ConsoleProperty<float> sEmitterLodDistance =
    OnEmitter::property<float, &ET::getLodDistance, &ET::setLodDistance>(sEmitterCommands, "lodDistance");
// The cast picks the overload that takes a whole curve; the bare name of an overloaded setter
// would not settle which one is meant.
ConsoleProperty<OverTimeDistribution> sEmitterIntensityOverTime =
    OnEmitter::property<OverTimeDistribution, &ET::getIntensityOverTime,
                        static_cast<void (ET::*)(const OverTimeDistribution&)>(&ET::setIntensityOverTime)>(
        sEmitterCommands, "intensityOverTime");

// A random setting copied whole, the random-sign flag included.
#define KORRIN_EMITTER_DISTRIBUTION(Name, command)                                                     \
    ConsoleProperty<Rd> sEmitter##Name =                                                               \
        OnEmitter::property<Rd, &ET::get##Name, static_cast<void (ET::*)(const Rd&)>(&ET::set##Name)>( \
            sEmitterCommands, command)
// The first word builds three names, here sEmitterDelay, getDelay and setDelay, so it must match
// the template's methods exactly; the second is what scripts type.
KORRIN_EMITTER_DISTRIBUTION(Delay, "delay");
// Uses the whole-value setter, so the bounds stay as typed and are not clipped or swapped as in
// the setter with separate numbers. An emitter draws its life from this at a start and again at a
// looping stop.
KORRIN_EMITTER_DISTRIBUTION(TimeToLive, "timeToLive");
// Drawn anew for every interval, not once per start.
KORRIN_EMITTER_DISTRIBUTION(Intensity, "intensity");
KORRIN_EMITTER_DISTRIBUTION(RelativePositionInDof, "relativePositionInDof");
KORRIN_EMITTER_DISTRIBUTION(RelativePositionInUp, "relativePositionInUp");
KORRIN_EMITTER_DISTRIBUTION(RelativePositionInRight, "relativePositionInRight");
KORRIN_EMITTER_DISTRIBUTION(PositionalSpeedInDof, "positionalSpeedInDof");
KORRIN_EMITTER_DISTRIBUTION(PositionalSpeedInUp, "positionalSpeedInUp");
KORRIN_EMITTER_DISTRIBUTION(PositionalSpeedInRight, "positionalSpeedInRight");
// The three rotational speeds are left out of a script at 1 and 0, where the positional ones above
// are left out at 0 and 0.
KORRIN_EMITTER_DISTRIBUTION(RotationalSpeedInDof, "rotationalSpeedInDof");
KORRIN_EMITTER_DISTRIBUTION(RotationalSpeedInUp, "rotationalSpeedInUp");
KORRIN_EMITTER_DISTRIBUTION(RotationalSpeedInRight, "rotationalSpeedInRight");
KORRIN_EMITTER_DISTRIBUTION(StartRotation, "startRotation");
#undef KORRIN_EMITTER_DISTRIBUTION

// This switch and those below are written to a script only when on, so a missing line stands for
// off. Only 1 reads as true: "hasOverDamage 2" switches it off.
ConsoleProperty<bool> sEmitterHasOverDamage =
    OnEmitter::property<bool, &ET::getHasOverDamage, &ET::setHasOverDamage>(sEmitterCommands, "hasOverDamage");
ConsoleProperty<bool> sEmitterNoPhysics =
    OnEmitter::property<bool, &ET::getNoPhysics, &ET::setNoPhysics>(sEmitterCommands, "noPhysics");
ConsoleProperty<bool> sEmitterShowInFirstPerson =
    OnEmitter::property<bool, &ET::getShowInFirstPerson, &ET::setShowInFirstPerson>(sEmitterCommands,
                                                                                    "showInFirstPerson");
ConsoleProperty<bool> sEmitterShowInThirdPerson =
    OnEmitter::property<bool, &ET::getShowInThirdPerson, &ET::setShowInThirdPerson>(sEmitterCommands,
                                                                                    "showInThirdPerson");
ConsoleProperty<bool> sEmitterAddChild =
    OnEmitter::property<bool, &ET::getAddChild, &ET::setAddChild>(sEmitterCommands, "addChild");
ConsoleProperty<bool> sEmitterMoveToWaterSurface =
    OnEmitter::property<bool, &ET::getMoveToWaterSurface, &ET::setMoveToWaterSurface>(sEmitterCommands,
                                                                                      "moveToWaterSurface");

}  // namespace

}  // namespace vosk::zarn::world
