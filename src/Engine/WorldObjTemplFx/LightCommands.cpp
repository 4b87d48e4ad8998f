// The light templates' command: the ambient colour, "ObjectTemplate.setAmbient r/g/b".
#include "Engine/WorldObjTemplFx/EffectCommands.h"
#include "Engine/WorldObjTemplFx/Light.h"

namespace vosk::zarn::world {

EffectBindingList lightTemplateCommands;

namespace {

using OnLight = TemplateCommandsOf<LightTemplate, CID_LightTemplate>;

SetConsoleClassDefaults sLightDefaults("ObjectTemplate", c_fullAccess);

ConsoleMethod<void(MathVec3)> sSetAmbient =
    OnLight::setter<MathVec3, &LightTemplate::setAmbient>(lightTemplateCommands, "setAmbient");

}  // namespace

}  // namespace vosk::zarn::world
