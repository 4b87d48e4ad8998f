#include "Engine/Geom/GeomModule.h"

#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/GeomText.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Geom/IHeightMap.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn {

// A template argument is one word naming it; a result is written by name.
template <>
struct ConsoleType<geom::IGeometryTemplate*> {
    static constexpr const char* name = "IGeometryTemplate*";
    static void parse(const std::string& text, geom::IGeometryTemplate*& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(geom::IGeometryTemplate* value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

}  // namespace vosk::zarn

namespace vosk::zarn::geom {

std::list<ConsoleObject*>& geomCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

using Text = const std::string&;

SetConsoleClassDefaults sGeometryTemplateDefaults("GeometryTemplate", c_fullAccess);
ConsoleMethod<IGeometryTemplate*(Text, Text)> sGeometryTemplateCreate(geomCommandList(), "create",
                                                                      &geometryTemplate_create);

}  // namespace

void Module::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    singletons.push_back({"GeometryTemplateManager", singletonSlot(geometryTemplateManager),
                          IID_IGeometryTemplateManager, CID_GeometryTemplateManager});
    singletons.push_back({"HeightMap", singletonSlot(heightMap), IID_IHeightMap, CID_GenericHeightMap});
}

bool Module::init() {
    mainConsoleObjects.registerConsoleObjects(geomCommandList());
    return true;
}

bool Module::close() {
    mainConsoleObjects.unregisterConsoleObjects(geomCommandList());
    return true;
}

IGeometryTemplate* geometryTemplate_create(const std::string& kind, const std::string& name) {
    const std::string workingPath = io::mainConsole != nullptr ? io::mainConsole->getWorkingPath() : std::string();
    uint32_t classId = 0;
    if (classManager == nullptr || !classManager->getClassID("vosk.zarn.geom.GeometryTemplate." + kind, classId)) {
        if (workingPath.empty())
            streamInfo() << "GeometryTemplate type:" << kind << " not found. create fails!";
        else
            streamError() << "GeometryTemplate type:" << kind << " not found. File that fails:" << workingPath;
        return nullptr;
    }
    IGeometryTemplate* created =
        geometryTemplateManager != nullptr ? geometryTemplateManager->createTemplate(classId, name) : nullptr;
    if (created == nullptr)
        streamWarning() << "------------- GeometryTemplate:" << name << " found. create fails. " << workingPath;
    return created;
}

}  // namespace vosk::zarn::geom
