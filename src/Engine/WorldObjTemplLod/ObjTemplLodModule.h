#pragma once
// The level-of-detail module: the LodObject template kind, the selector template kinds, the
// singleton "LodSelectorTemplateManager", the selector pool and the script commands of
// "LodSelectorTemplate", "Renderer" and the level-of-detail object templates.
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObjTemplLod/ILodSelectorTemplate.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class ObjTemplLodModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    // Registers the commands and the template kind name "LodObject", and makes the selector pool.
    bool init() override;
    bool close() override;
};

// The module's script commands, in registration order.
std::list<ConsoleObject*>& objTemplLodCommandList();

// The manager's active template as that interface; null without a manager, without an active
// template or when it is of another kind.
ILodSelectorTemplate* getLodSelectorTemplate();
IPathLodSelectorTemplate* getPathLodSelectorTemplate();
IDistLodSelectorTemplate* getDistLodSelectorTemplate();
ICompareLodSelectorTemplate* getCompareLodSelectorTemplate();
IDistCompareLodSelectorTemplate* getDistCompareLodSelectorTemplate();
IDistCompareLodSelectorTemplate2* getDistCompareLodSelectorTemplate2();
// The selector of the object manager's active object when that is a level-of-detail object.
ILodSelector* getLodSelector();

// The template's name, or "No lod selector template".
std::ostream& operator<<(std::ostream& out, ILodSelectorTemplate* selectorTemplate);
// One word: the manager's getTemplate of it (which makes a template for a kind's name).
std::istream& operator>>(std::istream& in, ILodSelectorTemplate*& selectorTemplate);

// A template of the kind ("DistanceSelector", "CompareSelector", "DistCompareSelector",
// "DistCompareSelector2", ignoring case) under the name; null when the kind is unknown or the name
// in use.
ILodSelectorTemplate* lodSelectorTemplate_create(const std::string& kind, const std::string& name);
// Every template as script into folder + fileName; false when the file cannot be written (or, for
// a remote user, lies outside the game folder).
bool lodSelectorTemplate_saveAll(const std::string& fileName, const std::string& folder);
// The active template's script; empty when there is none.
std::string lodSelectorTemplate_printScript();

}  // namespace vosk::zarn::world
