#pragma once
// The effect template module: the effect template classes and the decal manager for the class
// manager, the pools of the effect objects made most often, the module's script commands
// (EffectCommands.h) and the script kind words of the effect templates.
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IObjectTemplateManager;

class ObjTemplFxModule : public ModuleBase {
public:
    // Appends the effect classes in the order effect bundle, emitter, light, mesh particle, sprite
    // particle, lens flare, decal manager.
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    // Makes the pools of mesh particles, emitters, effect bundles and sprite particle objects, hands
    // the commands to the main registry and gives the template manager the kind words; true.
    bool init() override;
    // Asks the main registry to forget the commands (it keeps them) and answers true.
    bool close() override;
};

// Gives the manager the kind words "EffectBundle", "Emitter", "LensFlare", "Light", "Particle" and
// "SpriteParticle", in that order.
void registerEffectTemplateClasses(IObjectTemplateManager& manager);

}  // namespace vosk::zarn::world
