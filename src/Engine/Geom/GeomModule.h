#pragma once
// The geometry module: names the geometry template manager and height map singletons and
// registers the "GeometryTemplate" commands.
#include <list>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::geom {

class IGeometryTemplate;

class Module : public ModuleBase {
public:
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    bool init() override;
    bool close() override;
};

// The bindings of "GeometryTemplate", in registration order.
std::list<ConsoleObject*>& geomCommandList();

// Creates a template of the class "vosk.zarn.geom.GeometryTemplate." + kind named name and makes
// it active; null (with a message) when the kind has no class or the manager refuses the name.
IGeometryTemplate* geometryTemplate_create(const std::string& kind, const std::string& name);

}  // namespace vosk::zarn::geom
