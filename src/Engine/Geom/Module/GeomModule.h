#pragma once
// The geometry module: registers the null terrain and null height map, names the geometry
// singletons and registers the "GeometryTemplate" commands and "Object.geometry.template".
#include <list>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Geom/IStandardMeshRenderer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::geom {

class ITreeRenderer;

inline constexpr uint32_t IID_ITreeRenderer = 0xB80B79FCu;
inline constexpr uint32_t CID_TreeRenderer = 0xA18554FCu;

// Filled by the class manager when the singletons are created (null while no class provides them);
// the standard mesh renderer's is standardMeshRenderer.
inline ITreeRenderer* treeRenderer = nullptr;

class Module : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    bool init() override;
    // Also releases the installed terrain.
    bool close() override;
};

// The bindings of "GeometryTemplate" and "Object.geometry.template", in registration order.
std::list<ConsoleObject*>& geomCommandList();

// The active template asked for interface I (no reference added), or null.
template <class I>
I* queryActiveGeometryTemplate(uint32_t iid) {
    if (geometryTemplateManager == nullptr) return nullptr;
    IGeometryTemplate* active = geometryTemplateManager->getActive();
    return active != nullptr ? static_cast<I*>(active->queryInterface(iid)) : nullptr;
}

IGeometryTemplate* getGeometryTemplate();

// The geometry component of the object manager's active object asked for interface I (no
// reference added), or null.
template <class I>
I* queryActiveObjectGeometry(uint32_t iid) {
    if (world::objectManager == nullptr) return nullptr;
    world::IObject* active = world::objectManager->getActiveObject();
    return active != nullptr ? static_cast<I*>(active->queryComponent(IID_IGeometry, iid)) : nullptr;
}

IGeometry* getGeometry();

// Creates a template of the class "vosk.zarn.geom.GeometryTemplate." + kind named name and makes
// it active; null (with a message) when the kind has no class or the manager refuses the name.
IGeometryTemplate* geometryTemplate_create(const std::string& kind, const std::string& name);
// The active template's script, or the empty string.
std::string geometryTemplate_printScript();
// Writes the script of every template to folder + fileName; false when nothing was written. A
// name that is absolute or leaves the game folder is refused with a warning.
bool geometryTemplate_saveAll(const std::string& fileName, const std::string& folder);

}  // namespace vosk::zarn::geom
