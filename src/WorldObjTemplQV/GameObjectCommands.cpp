// The registration table of the game object module's commands.
#include "WorldObjTemplQV/GameObjectCommands.h"

namespace vosk::zarn::world {

// The runs whose commands are not written yet.

const GameBindingList& gameObjectCommands() {
    static const GameBindingList all = [] {
        // The registration table: where several kinds share a command name, the first active
        // binding in this order answers.
        const GameBindingList* const table[] = {
            // Object: placed objects of a kind, then the class-wide switch.
            &objectSpawnerObjectCommands,
            &soldierObjectCommands,
            &areaObjectObjectCommands,
            &classWideObjectCommands,
            // ObjectTemplate: the active template of a kind or of a kind built on it.
            &soldierTemplateCommands,
            &animatedBundleTemplateCommands,
            &itemTemplateCommands,
            &handFireArmsTemplateCommands,
            &fireArmsTemplateCommands,
            &fireArmsBundleTemplateCommands,
            &projectileTemplateCommands,
            &objectSpawnerTemplateCommands,
            &flagTemplateCommands,
            &flagBaseTemplateCommands,
            &playerControlObjectTemplateCommands,
            &seatObjectTemplateCommands,
            &kitPartTemplateCommands,
            &kitTemplateCommands,
            &supplyDepotTemplateCommands,
            &sonarObjectTemplateCommands,
            &obstacleTemplateCommands,
            &areaObjectTemplateCommands,
            &controlPointTemplateCommands,
            // Admin: the class-wide setting.
            &classWideAdminCommands,
        };
        GameBindingList list;
        for (const GameBindingList* run : table) list.insert(list.end(), run->begin(), run->end());
        return list;
    }();
    return all;
}

}  // namespace vosk::zarn::world
