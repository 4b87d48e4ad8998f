// The registration table of the effect module's commands.
#include "Engine/WorldObjTemplFx/EffectCommands.h"

namespace vosk::zarn::world {

const EffectBindingList& effectCommands() {
    static const EffectBindingList all = [] {
        // Where several kinds share a command name, the first active binding in this order
        // answers; an effect template answers only its own kind's id, so at most one is active.
        const EffectBindingList* const table[] = {
            &emitterTemplateCommands,
            &particleTemplateCommands,
            &spriteParticleTemplateCommands,
            &effectBundleTemplateCommands,
            &lightTemplateCommands,
            &lensFlareTemplateCommands,
            &lensFlareCommands,
            &skidMarkCommands,
            &debugEffectCommands,
            &lensFlareObjectCommands,
        };
        EffectBindingList list;
        for (const EffectBindingList* run : table) list.insert(list.end(), run->begin(), run->end());
        return list;
    }();
    return all;
}

}  // namespace vosk::zarn::world
