#pragma once
// Re-reading one object template from its content folder while the world runs: finding the folder
// and running its scripts, the reload itself, and the pruning of the member templates below a
// bundle or level-of-detail template.
#include <list>
#include <string>

namespace vosk::zarn::world {
class IObjectTemplate;
}

namespace vosk::zarn::tool {

using world::IObjectTemplate;

// The folders below the content root that hold template folders, in the order they are probed.
inline constexpr const char* ObjectFolderPrefixes[] = {
    "Objects/Vehicles/Assembly/",
    "Objects/Vehicles/Land/",
    "Objects/Vehicles/Air/",
    "Objects/Vehicles/Sea/",
    "Objects/Vehicles/Other/",
    "Objects/Stationary_Weapons/",
    "Objects/Buildings/EasternEurope/",
    "Objects/Buildings/WesternEurope/",
    "Objects/Buildings/Pacific/",
    "Objects/Buildings/Common/",
    "Objects/Buildings/Africa/",
    "Objects/MOVE_FILES/",
};
// The category scripts of a template folder, in the order they run; the last is also the marker
// by which a template folder is recognised.
inline constexpr const char* CategoryScripts[] = {"Geometries.con", "Network.con", "Effects.con",
                                                  "Physics.con",    "Weapons.con", "Objects.con"};

// Probes each prefix with the template's name and then with its name less the last three
// characters (not for a name of three characters or fewer) for a folder holding "Objects.con".
// True with the folder, ending in "/", in *path. The template must not be null.
bool findObjectFile(std::string* path, const IObjectTemplate* objectTemplate);
// Runs the six category scripts of the folder through the main console, going on past one that
// is missing or fails. The name is not consulted.
void runConFilesFromPath(const std::string& path, const std::string& name);

// Records the places of the template's objects and destroys them, deletes the template and its
// removable members, runs its folder's scripts again and makes the objects anew at the recorded
// places (unrotated). With keepPositions false an object of a template with mobile physics is
// set on the ground below it (4 units up) and its replacement's physics is switched off.
void quickReload(const IObjectTemplate* objectTemplate, bool keepPositions);

// Deletes the member templates below a bundle or level-of-detail template, depth first, except
// those flagged to be saved in a file of their own and simple-object and emitter templates. A
// member list that leads back to a template being pruned ends that branch with a warning.
void deleteAllTemplateChildren(const IObjectTemplate* objectTemplate);
// The same for bundle templates only, with the isTemplateDeletable guard and no lines other
// than those of removed templates. The list is not consulted.
void deleteTemplateChildren(const IObjectTemplate* objectTemplate, std::list<std::string> names);
// Removes one entry of a bundle template's member list; the member template stays registered.
void deleteChildTemplate(const IObjectTemplate* objectTemplate, unsigned index);
// By exact class id: false for fire arms, fire-arms bundles, springs, engines, projectiles,
// effect bundles, emitters, wings and level-of-detail templates.
bool isTemplateDeletable(const IObjectTemplate* objectTemplate);
// False for simple-object and emitter templates.
bool isTemplateDeletable2(const IObjectTemplate* objectTemplate);
// True when the list holds the name exactly (case counts).
bool isTemplateModified(const std::string& name, std::list<std::string> names);

}  // namespace vosk::zarn::tool
