// The mesh particle templates' 16 properties, "ObjectTemplate.mesh rock" and the like, in the
// table's order: the geometry, the physics switches, the random settings, the size modifier and
// the curves over a particle's life. Each replaces the whole value, unchanged: unlike the
// template's point editors and setters by parts they neither take absolute values nor clip.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/Particle.h"

namespace vosk::zarn::world {

EffectBindingList particleTemplateCommands;

namespace {

using OnParticle = TemplateCommandsOf<ParticleTemplate, CID_ParticleTemplate>;
using PT = ParticleTemplate;
using Rd = RandomDistribution;
using Curve = OverTimeDistribution;
EffectBindingList& sParticleCommands = particleTemplateCommands;

SetConsoleClassDefaults sParticleDefaults("ObjectTemplate", c_fullAccess);

// The geometry name is written back into the template's script, so a name that could not be read
// back from it is refused. The mesh's word is judged with the prefix it is stored with.
void setParticleMesh(std::string name) {
    PT* t = activeTemplateOf<PT, CID_ParticleTemplate>();
    if (t == nullptr) return;
    if (!isScriptSafeValue("MRMMesh:" + name, false)) {
        streamWarning() << "objectTemplate.mesh: \"" << escapeForLog(name)
                        << "\" refused: a text with a quote or a control character cannot be kept in a script";
        return;
    }
    t->setMesh(name);
}
ConsoleProperty<std::string> sParticleMesh(sParticleCommands, "mesh",
                                           &getOfActiveTemplate<PT, CID_ParticleTemplate, std::string, &PT::getMesh>,
                                           &setParticleMesh, kOnTemplateOf<CID_ParticleTemplate>);
ConsoleProperty<std::string> sParticleGeometry(
    sParticleCommands, "geometry", &getOfActiveTemplate<PT, CID_ParticleTemplate, std::string, &PT::getGeometry>,
    &setOnActiveTemplate<PT, CID_ParticleTemplate, std::string, &PT::setGeometry>,
    kOnTemplateOfScriptText<CID_ParticleTemplate>);
ConsoleProperty<bool> sParticleHasCollisionPhysics =
    OnParticle::property<bool, &PT::getHasCollisionPhysics, &PT::setHasCollisionPhysics>(sParticleCommands,
                                                                                         "hasCollisionPhysics");
ConsoleProperty<bool> sParticleHasResponsePhysics =
    OnParticle::property<bool, &PT::getHasResponsePhysics, &PT::setHasResponsePhysics>(sParticleCommands,
                                                                                       "hasResponsePhysics");

// A setting of a type with an overloaded setter (the point editors and setters by parts share its
// name): the setter taking the whole value.
#define KORRIN_PARTICLE_WHOLE(Type, Name, command)                                                          \
    ConsoleProperty<Type> sParticle##Name =                                                                 \
        OnParticle::property<Type, &PT::get##Name, static_cast<void (PT::*)(const Type&)>(&PT::set##Name)>( \
            sParticleCommands, command)
KORRIN_PARTICLE_WHOLE(Rd, TimeToLive, "timeToLive");
KORRIN_PARTICLE_WHOLE(Rd, Size, "size");
KORRIN_PARTICLE_WHOLE(Rd, GravityModifier, "gravityModifier");
KORRIN_PARTICLE_WHOLE(Rd, Drag, "drag");

ConsoleProperty<float> sParticleSizeModifierX =
    OnParticle::property<float, &PT::getSizeModifierX, &PT::setSizeModifierX>(sParticleCommands, "sizeModifierX");
ConsoleProperty<float> sParticleSizeModifierY =
    OnParticle::property<float, &PT::getSizeModifierY, &PT::setSizeModifierY>(sParticleCommands, "sizeModifierY");
ConsoleProperty<float> sParticleSizeModifierZ =
    OnParticle::property<float, &PT::getSizeModifierZ, &PT::setSizeModifierZ>(sParticleCommands, "sizeModifierZ");
ConsoleProperty<Vec3> sParticleSizeModifier =
    OnParticle::property<Vec3, &PT::getSizeModifier, &PT::setSizeModifier>(sParticleCommands, "sizeModifier");

KORRIN_PARTICLE_WHOLE(Curve, SizeOverTime, "sizeOverTime");
KORRIN_PARTICLE_WHOLE(Curve, GravityModifierOverTime, "gravityModifierOverTime");
KORRIN_PARTICLE_WHOLE(Curve, DragOverTime, "dragOverTime");
KORRIN_PARTICLE_WHOLE(Curve, AlphaOverTime, "alphaOverTime");
#undef KORRIN_PARTICLE_WHOLE

}  // namespace

}  // namespace vosk::zarn::world
