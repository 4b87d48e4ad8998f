// The sprite particle templates' 28 properties, "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0" and the
// like: the particles' switches, random values, curves over their lives, colour curve, blend factors
// and animation frames.
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/SpriteParticle.h"

namespace vosk::zarn::world {

// Binds console words to the getters and setters of the sprite particle template, so that a script
// line or a console query reaches the active template. The list defined here collects the
// properties, which are file-level objects that enter themselves while being constructed. Objects
// in one source file are constructed from top to bottom, so the list has to stay above them. A
// call looks up the active template by class id and then runs the bound member function; the blend
// factors take a path of their own, because their words must first be recognised as factor names.
EffectBindingList spriteParticleTemplateCommands;

namespace {

using SpriteTemplate = SpriteParticleNewTemplate;
using OnSprite = TemplateCommandsOf<SpriteTemplate, CID_SpriteParticleNewTemplate>;

// A blend factor property: the query answers the factor's name; a word that names no factor leaves
// the setting as it is.
template <rend::BlendMode (SpriteTemplate::*Get)() const, void (SpriteTemplate::*Set)(rend::BlendMode)>
ConsoleProperty<ConsoleBlendMode> blendModeProperty(const char* name) {
    // Get and Set are template arguments, so the two lambdas capture nothing and can be passed as
    // plain functions. Each call looks the active template up afresh, because another may have
    // become active since the last one.
    return ConsoleProperty<ConsoleBlendMode>(
        spriteParticleTemplateCommands, name,
        [] {
            // Stays at its default when the active template is missing or of another class, so the
            // query still has a value to return.
            ConsoleBlendMode value;
            if (SpriteTemplate* t = activeTemplateOf<SpriteTemplate, CID_SpriteParticleNewTemplate>())
                value.mode = (t->*Get)();
            return value;
        },
        [](ConsoleBlendMode value) {
            // The lookup gives null when no sprite particle template is active, and the setting is
            // then dropped.
            SpriteTemplate* t = activeTemplateOf<SpriteTemplate, CID_SpriteParticleNewTemplate>();
            // known is false for a word that names no factor. Without this test a mistyped word
            // would overwrite the factor with whatever mode the value holds.
            if (t != nullptr && value.known) (t->*Set)(value.mode);
        },
        kOnTemplateOf<CID_SpriteParticleNewTemplate>);
}

// A short second name for the list above, not a second list: properties entered through either
// name end up together.
EffectBindingList& sSpriteCommands = spriteParticleTemplateCommands;

// Has to stay above the properties, which pass only their own word, such as "size", and no class
// name or access level.
SetConsoleClassDefaults sSpriteParticleDefaults("ObjectTemplate", c_fullAccess);

// The member functions have no overloads in this template, so their plain addresses do; the mesh
// particles need a cast to pick the setter for the whole value. The class id in OnSprite keeps
// words that both kinds share, such as "timeToLive", apart.
ConsoleProperty<bool> sHasCollisionPhysics =
    OnSprite::property<bool, &SpriteTemplate::getHasCollisionPhysics, &SpriteTemplate::setHasCollisionPhysics>(
        sSpriteCommands, "hasCollisionPhysics");
ConsoleProperty<bool> sHasResponsePhysics =
    OnSprite::property<bool, &SpriteTemplate::getHasResponsePhysics, &SpriteTemplate::setHasResponsePhysics>(
        sSpriteCommands, "hasResponsePhysics");
// Order matters in a script: set before the first UV rotation or blend factor line, the second
// value is replaced by the first. Setting it again afterwards restores it.
ConsoleProperty<RandomDistribution> sTimeToLive =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getTimeToLive, &SpriteTemplate::setTimeToLive>(
        sSpriteCommands, "timeToLive");
// A plain 1 is what makeScript leaves out for the size and the gravity modifier; for the drag it
// is a plain 0.
ConsoleProperty<RandomDistribution> sSize =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getSize, &SpriteTemplate::setSize>(sSpriteCommands, "size");
ConsoleProperty<RandomDistribution> sGravityModifier =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getGravityModifier, &SpriteTemplate::setGravityModifier>(
        sSpriteCommands, "gravityModifier");
ConsoleProperty<RandomDistribution> sDrag =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getDrag, &SpriteTemplate::setDrag>(sSpriteCommands, "drag");
ConsoleProperty<OverTimeDistribution> sSizeOverTime =
    OnSprite::property<OverTimeDistribution, &SpriteTemplate::getSizeOverTime, &SpriteTemplate::setSizeOverTime>(
        sSpriteCommands, "sizeOverTime");
ConsoleProperty<OverTimeDistribution> sGravityModifierOverTime =
    OnSprite::property<OverTimeDistribution, &SpriteTemplate::getGravityModifierOverTime,
                       &SpriteTemplate::setGravityModifierOverTime>(sSpriteCommands, "gravityModifierOverTime");
ConsoleProperty<OverTimeDistribution> sDragOverTime =
    OnSprite::property<OverTimeDistribution, &SpriteTemplate::getDragOverTime, &SpriteTemplate::setDragOverTime>(
        sSpriteCommands, "dragOverTime");
// Setting a name is accepted without effect, so scripts that carry this line still load. A query
// answers the name held by the particle system template, not the word just given.
ConsoleProperty<std::string> sTexture =
    OnSprite::property<std::string, &SpriteTemplate::getTexture, &SpriteTemplate::setTexture>(sSpriteCommands,
                                                                                              "texture");
// Kept in the sprite template itself, not in the particle system template. It reaches a saved
// script only when it is off and a texture name exists.
ConsoleProperty<bool> sUseMipMaps =
    OnSprite::property<bool, &SpriteTemplate::getUseMipMaps, &SpriteTemplate::setUseMipMaps>(sSpriteCommands,
                                                                                             "useMipMaps");
ConsoleProperty<bool> sTurnsInMovingDirection =
    OnSprite::property<bool, &SpriteTemplate::getTurnsInMovingDirection, &SpriteTemplate::setTurnsInMovingDirection>(
        sSpriteCommands, "turnsInMovingDirection");
// May trigger the build that alters the time to live, as may the two blend factors below.
ConsoleProperty<bool> sUseUVRotation =
    OnSprite::property<bool, &SpriteTemplate::getUseUVRotation, &SpriteTemplate::setUseUVRotation>(sSpriteCommands,
                                                                                                   "useUVRotation");
ConsoleProperty<RandomDistribution> sInitRotation =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getInitRotation, &SpriteTemplate::setInitRotation>(
        sSpriteCommands, "initRotation");
ConsoleProperty<ConsoleBlendMode> sSrcBlendMode =
    blendModeProperty<&SpriteTemplate::getSrcBlendMode, &SpriteTemplate::setSrcBlendMode>("srcBlendMode");
ConsoleProperty<ConsoleBlendMode> sDestBlendMode =
    blendModeProperty<&SpriteTemplate::getDestBlendMode, &SpriteTemplate::setDestBlendMode>("destBlendMode");
// The start frame, the animation speed and its curve can be set at any frame count, but a saved
// script holds them only when there are at least two frames.
ConsoleProperty<RandomDistribution> sInitAnimationFrame =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getInitAnimationFrame,
                       &SpriteTemplate::setInitAnimationFrame>(sSpriteCommands, "initAnimationFrame");
// The console type is a signed int, so a script can pass -5; the setter then stores 0. The
// getter's unsigned result is converted back to int for the query.
ConsoleProperty<int> sNumAnimationFrames =
    OnSprite::property<int, &SpriteTemplate::getNumAnimationFrames, &SpriteTemplate::setNumAnimationFrames>(
        sSpriteCommands, "numAnimationFrames");
ConsoleProperty<RandomDistribution> sAnimationSpeed =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getAnimationSpeed, &SpriteTemplate::setAnimationSpeed>(
        sSpriteCommands, "animationSpeed");
ConsoleProperty<OverTimeDistribution> sAnimationSpeedOverTime =
    OnSprite::property<OverTimeDistribution, &SpriteTemplate::getAnimationSpeedOverTime,
                       &SpriteTemplate::setAnimationSpeedOverTime>(sSpriteCommands, "animationSpeedOverTime");
ConsoleProperty<OverTimeDistribution> sXYSizeRatioOverTime =
    OnSprite::property<OverTimeDistribution, &SpriteTemplate::getXYSizeRatioOverTime,
                       &SpriteTemplate::setXYSizeRatioOverTime>(sSpriteCommands, "XYSizeRatioOverTime");
ConsoleProperty<OverTimeDistribution> sRotationSpeedOverTime =
    OnSprite::property<OverTimeDistribution, &SpriteTemplate::getRotationSpeedOverTime,
                       &SpriteTemplate::setRotationSpeedOverTime>(sSpriteCommands, "rotationSpeedOverTime");
// The ratio and the rotation speed below both count as unchanged at a plain 1 and then have no
// line in a saved script.
ConsoleProperty<RandomDistribution> sXYSizeRatio =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getXYSizeRatio, &SpriteTemplate::setXYSizeRatio>(
        sSpriteCommands, "XYSizeRatio");
ConsoleProperty<RandomDistribution> sRotationSpeed =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getRotationSpeed, &SpriteTemplate::setRotationSpeed>(
        sSpriteCommands, "rotationSpeed");
// The one curve here with four components per point, hence its own distribution type. It is
// written to every saved script, changed or not.
ConsoleProperty<OverTimeVec4Distribution> sColorRGBAOverTime =
    OnSprite::property<OverTimeVec4Distribution, &SpriteTemplate::getColorRGBAOverTime,
                       &SpriteTemplate::setColorRGBAOverTime>(sSpriteCommands, "colorRGBAOverTime");
// A plain 0 counts as unchanged. The curve below is a separate setting and is saved independently
// of this value.
ConsoleProperty<RandomDistribution> sAlphaTestRef =
    OnSprite::property<RandomDistribution, &SpriteTemplate::getAlphaTestRef, &SpriteTemplate::setAlphaTestRef>(
        sSpriteCommands, "alphaTestRef");
ConsoleProperty<OverTimeDistribution> sAlphaTestRefOverTime =
    OnSprite::property<OverTimeDistribution, &SpriteTemplate::getAlphaTestRefOverTime,
                       &SpriteTemplate::setAlphaTestRefOverTime>(sSpriteCommands, "alphaTestRefOverTime");
ConsoleProperty<bool> sHasStaticColor =
    OnSprite::property<bool, &SpriteTemplate::getHasStaticColor, &SpriteTemplate::setHasStaticColor>(sSpriteCommands,
                                                                                                     "hasStaticColor");

}  // namespace

}  // namespace vosk::zarn::world
