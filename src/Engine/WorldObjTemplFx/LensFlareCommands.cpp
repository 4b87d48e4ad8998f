// The lens flares' commands: the lens flare templates' 23 "ObjectTemplate" commands (the sprite
// counts, "ObjectTemplate.initLensFlares" and the per-sprite settings by index), the database's
// "lensFlare.enable", and the two "Object" commands on the occlusion quad of the active object
// while it is a lens flare.
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/LensFlare.h"
#include "Engine/WorldObjTemplFx/LensFlareTemplate.h"

namespace vosk::zarn::world {

// Binds console commands to lens flare templates, to the lens flare database and to the active
// lens flare object, with one binding list for each. The bindings are static objects that enter
// their list as they are constructed, so the lists have to stand above them: statics in one source
// file are initialised in the order they are written. A command looks up its target when it runs,
// not when it is bound, and does nothing, or answers 0 or false, when there is none.
EffectBindingList lensFlareTemplateCommands;
EffectBindingList lensFlareCommands;
EffectBindingList lensFlareObjectCommands;

// The geometry of the active object when its template is exactly a lens flare template; null
// otherwise.
LensFlareGeom* getLensFlareObject() {
    // The cast gives null both for no active object and for one of another class, so callers have
    // a single case to test.
    auto* lensFlare = dynamic_cast<LensFlare*>(getActiveObjectOfTemplate(CID_LensFlareTemplate));
    return lensFlare != nullptr ? lensFlare->getGeometry() : nullptr;
}

namespace {

using FlareTemplate = LensFlareTemplate;
using OnFlare = TemplateCommandsOf<FlareTemplate, CID_LensFlareTemplate>;
constexpr const ConsoleBindingOptions& kOnFlare = kOnTemplateOf<CID_LensFlareTemplate>;

// Looked up anew for each command, so a script that makes another template active redirects the
// commands that follow.
FlareTemplate* activeFlareTemplate() { return activeTemplateOf<FlareTemplate, CID_LensFlareTemplate>(); }

// A per-sprite setting: the value, then the sprite's index.
template <class T, auto Set>
ConsoleMethod<void(T, int)> perSprite(const char* name) {
    // The returned object is constructed directly in the static it initialises, so no temporary is
    // registered in its place.
    return ConsoleMethod<void(T, int)>(
        lensFlareTemplateCommands, name,
        [](T value, int index) {
            // Set is a template argument, so the lambda captures nothing. The value comes first
            // and the index second, in the console as in the setter.
            if (FlareTemplate* t = activeFlareTemplate()) (t->*Set)(value, index);
        },
        kOnFlare);
}

// A count answered by a method of no argument.
template <auto Get>
ConsoleMethod<int()> flareCount(const char* name) {
    return ConsoleMethod<int()>(
        lensFlareTemplateCommands, name,
        [] {
            FlareTemplate* t = activeFlareTemplate();
            // 0 can therefore mean a count of 0 or no active lens flare template.
            return t != nullptr ? int((t->*Get)()) : 0;
        },
        kOnFlare);
}

// Decides whether the "Object" commands apply; a lens flare without a geometry counts as none.
bool onLensFlareObject() { return getLensFlareObject() != nullptr; }
constexpr ConsoleBindingOptions kOnLensFlareObject{.active = &onLensFlareObject};

EffectBindingList& sTemplateCommands = lensFlareTemplateCommands;

// Has to precede the bindings below, which give only their own names and take the class name from
// here.
SetConsoleClassDefaults sLensFlareTemplateDefaults("ObjectTemplate", c_fullAccess);

ConsoleMethod<void(std::string, int)> sSetFlareTexture =
    perSprite<std::string, &FlareTemplate::setFlareTexture>("setFlareTexture");
ConsoleMethod<void(Vec2, int)> sSetFlareSize = perSprite<Vec2, &FlareTemplate::setFlareSize>("setFlareSize");
ConsoleMethod<void(Vec2, int)> sSetFlareSize2 = perSprite<Vec2, &FlareTemplate::setFlareSize2>("setFlareSize2");
ConsoleMethod<void(float, int)> sSetFlareRot = perSprite<float, &FlareTemplate::setFlareRot>("setFlareRot");
ConsoleMethod<void(Vec4, int)> sSetFlareColor = perSprite<Vec4, &FlareTemplate::setFlareColor>("setFlareColor");
ConsoleMethod<void(Vec4, int)> sSetFlareColor2 = perSprite<Vec4, &FlareTemplate::setFlareColor2>("setFlareColor2");
ConsoleMethod<void(float, int)> sSetFlareFadeAngleFactor =
    perSprite<float, &FlareTemplate::setFlareFadeAngleFactor>("setFlareFadeAngleFactor");
ConsoleMethod<void(std::string, int)> sSetCoronaTexture =
    perSprite<std::string, &FlareTemplate::setCoronaTexture>("setCoronaTexture");
ConsoleMethod<void(Vec2, int)> sSetCoronaSize = perSprite<Vec2, &FlareTemplate::setCoronaSize>("setCoronaSize");
ConsoleMethod<void(Vec2, int)> sSetCoronaSize2 = perSprite<Vec2, &FlareTemplate::setCoronaSize2>("setCoronaSize2");
ConsoleMethod<void(float, int)> sSetCoronaRot = perSprite<float, &FlareTemplate::setCoronaRot>("setCoronaRot");
ConsoleMethod<void(Vec4, int)> sSetCoronaColor = perSprite<Vec4, &FlareTemplate::setCoronaColor>("setCoronaColor");
ConsoleMethod<void(Vec4, int)> sSetCoronaColor2 = perSprite<Vec4, &FlareTemplate::setCoronaColor2>("setCoronaColor2");
ConsoleMethod<void(float, int)> sSetCoronaFadeAngleFactor =
    perSprite<float, &FlareTemplate::setCoronaFadeAngleFactor>("setCoronaFadeAngleFactor");
// Both counts belong before initLensFlares, which makes the records from them; flare() and
// corona() find nothing until it has run. A count already set to a positive number is not
// replaced.
ConsoleMethod<void(int)> sSetLensFlareCount =
    OnFlare::setter<int, &FlareTemplate::setLensFlareCount>(sTemplateCommands, "setLensFlareCount");
ConsoleMethod<void(int)> sSetCoronaCount =
    OnFlare::setter<int, &FlareTemplate::setCoronaCount>(sTemplateCommands, "setCoronaCount");
// A lens flare copies this flag when it is constructed, so a change reaches only objects made
// afterwards.
ConsoleMethod<void(bool)> sSetIsSun = OnFlare::setter<bool, &FlareTemplate::setIsSun>(sTemplateCommands, "setIsSun");
ConsoleMethod<int()> sGetNumFlares = flareCount<&FlareTemplate::getNumFlares>("getNumFlares");
ConsoleMethod<int()> sGetNumCoronas = flareCount<&FlareTemplate::getNumCoronas>("getNumCoronas");
// The total is written by initLensFlares, so it does not follow a count set after that call.
ConsoleMethod<int()> sGetTotSprites = flareCount<&FlareTemplate::getTotSprites>("getTotSprites");
// Bound directly, as it takes no argument. Running it twice adds a second set of records.
ConsoleMethod<void()> sInitLensFlares(
    sTemplateCommands, "initLensFlares",
    [] {
        if (FlareTemplate* t = activeFlareTemplate()) t->initLensFlares();
    },
    kOnFlare);
// A script has to set this after initLensFlares, which puts 15 in its place.
ConsoleProperty<float> sFlareScaleDistance =
    OnFlare::property<float, &FlareTemplate::getFlareScaleDistance, &FlareTemplate::setFlareScaleDistance>(
        sTemplateCommands, "flareScaleDistance");
// Like the sun flag, copied by each lens flare at construction; existing objects keep their own.
ConsoleProperty<bool> sFlareTemplateEnable =
    OnFlare::property<bool, &FlareTemplate::getEnable, &FlareTemplate::setEnable>(sTemplateCommands, "enable");

// The database's flag, for a renderer; the draw passes do not read it.
SetConsoleClassDefaults sLensFlareDefaults("lensFlare", c_fullAccess);

// Needs no active object or template, because the database is a global that is reached only when
// the command runs.
ConsoleProperty<bool> sLensFlareEnable(
    lensFlareCommands, "enable", [] { return gLensFlareDB.m_enabled; }, [](bool on) { gLensFlareDB.m_enabled = on; },
    kAlwaysActive);

// Switches the class name for the two bindings that follow.
SetConsoleClassDefaults sLensFlareObjectDefaults("Object", c_fullAccess);

ConsoleProperty<bool> sOcclusionQuadVisible(
    lensFlareObjectCommands, "occlusionQuadVisible",
    [] {
        LensFlareGeom* geometry = getLensFlareObject();
        return geometry != nullptr && geometry->getOcclusionQuadVisible();
    },
    [](bool on) {
        // Tested again although the binding has its own condition, so the lambda does not rely on
        // that check having been made.
        if (LensFlareGeom* geometry = getLensFlareObject()) geometry->setOcclusionQuadVisible(on);
    },
    kOnLensFlareObject);
ConsoleMethod<void(float, float)> sSetOcclusionQuadWidthHeight(
    lensFlareObjectCommands, "setOcclusionQuadWidthHeight",
    [](float width, float height) {
        // Stores the half extents only; the corners take them at the next setOcclusionQuadPos. 10
        // and 5 give a quad 20 wide and 10 high.
        if (LensFlareGeom* geometry = getLensFlareObject()) geometry->setOcclusionQuadWidthHeight(width, height);
    },
    kOnLensFlareObject);

}  // namespace

}  // namespace vosk::zarn::world
