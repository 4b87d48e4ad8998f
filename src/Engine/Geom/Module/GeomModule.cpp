/*
 * Connects the geometry code to the class manager and the script console. File-scope binding
 * objects collect in one list while the program starts; init hands that list to the console and
 * close takes it back. The commands act on the template manager's active template or the active
 * object's geometry, both looked up afresh on each call. The template functions at the end do the
 * work behind the commands and report refusals to the log.
 */
#include "Engine/Geom/Module/GeomModule.h"

#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/Module/GeomText.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/PathCheck.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn {

// A template argument is one word naming it; a result is written by name.
template <>
struct ConsoleType<geom::IGeometryTemplate*> {
    static constexpr const char* name = "IGeometryTemplate*";
    // Reads through the stream operator of GeomText.h, so an unknown name gives a null template,
    // not an error.
    static void parse(const std::string& text, geom::IGeometryTemplate*& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(geom::IGeometryTemplate* value) {
        std::ostringstream out;
        // Needs the operator declared in GeomText.h: without it this would still compile and print
        // the pointer's address.
        out << value;
        return out.str();
    }
};

}  // namespace vosk::zarn

namespace vosk::zarn::geom {

std::list<ConsoleObject*>& geomCommandList() {
    // Built on first call, so binding objects constructed during static initialization find a live
    // list whatever order the source files are initialized in.
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

using Text = const std::string&;

// These predicates guard the bindings below, whose lambdas dereference the manager, template or
// geometry without a check of their own. A new binding that does the same needs the matching
// predicate.
bool hasTemplateManager() { return geometryTemplateManager != nullptr; }
bool hasActiveTemplate() { return getGeometryTemplate() != nullptr; }
bool hasObjectGeometry() { return getGeometry() != nullptr; }

// The bindings name no class themselves. File-scope objects are constructed from top to bottom, so
// those up to the next defaults object belong to "GeometryTemplate"; moving one past it would put
// it under "Object".
SetConsoleClassDefaults sGeometryTemplateDefaults("GeometryTemplate", c_fullAccess);
ConsoleMethod<bool(Text)> sGeometryTemplateSaveAll(geomCommandList(), "saveAll",
                                                   [](Text fileName) {
                                                       // An empty file name falls back to the default
                                                       // script name; the empty folder leaves the path as
                                                       // the name alone.
                                                       return geometryTemplate_saveAll(
                                                           fileName.empty() ? "GeometryTemplates.con" : fileName, "");
                                                   },
                                                   {.minArgs = 0});
ConsoleMethod<IGeometryTemplate*(Text, Text)> sGeometryTemplateCreate(geomCommandList(), "create",
                                                                      &geometryTemplate_create);
ConsoleMethod<std::string()> sGeometryTemplatePrintScript(geomCommandList(), "printScript",
                                                          &geometryTemplate_printScript);
ConsoleMethod<void()> sGeometryTemplateDeleteAll(geomCommandList(), "deleteAll",
                                                 [] { geometryTemplateManager->deleteAll(); },
                                                 {.active = &hasTemplateManager});
// Assigning a name that matches no template passes null to setActive, since parsing yields null
// for it.
ConsoleProperty<IGeometryTemplate*> sGeometryTemplateActive(
    geomCommandList(), "active", [] { return geometryTemplateManager->getActive(); },
    [](IGeometryTemplate* geometryTemplate) { geometryTemplateManager->setActive(geometryTemplate); },
    {.active = &hasTemplateManager});
ConsoleReadOnlyProperty<std::string> sGeometryTemplateName(geomCommandList(), "name",
                                                           [] { return getGeometryTemplate()->getName(); },
                                                           {.active = &hasActiveTemplate});

SetConsoleClassDefaults sObjectGeometryDefaults("Object", c_fullAccess);
ConsoleReadOnlyProperty<IGeometryTemplate*> sObjectGeometryTemplate(geomCommandList(), "geometry.template",
                                                                    [] { return getGeometry()->getTemplate(); },
                                                                    {.active = &hasObjectGeometry});

}  // namespace

void Module::getClassList(std::vector<ClassRegInfo>& classes) {
    // The names are what getClassID looks up; a template kind is found the same way, under its own
    // prefix.
    classes.push_back({CID_NullHeightMap, "vosk.zarn.geom.HeightMap.Null", &NullHeightMap::create});
    classes.push_back({CID_NullTerrain, "vosk.zarn.geom.Terrain.Null", &NullTerrain::create});
}

void Module::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    singletons.push_back({"GeometryTemplateManager", singletonSlot(geometryTemplateManager),
                          IID_IGeometryTemplateManager, CID_GeometryTemplateManager});
    // The height map slot is filled with the null class registered above, so code reading
    // heightMap has an object to ask even without real terrain.
    singletons.push_back({"HeightMap", singletonSlot(heightMap), IID_IHeightMap, CID_NullHeightMap});
    singletons.push_back({"TreeRenderer", singletonSlot(treeRenderer), IID_ITreeRenderer, CID_TreeRenderer});
    singletons.push_back({"StandardMeshRenderer", singletonSlot(standardMeshRenderer), IID_IStandardMeshRenderer,
                          CID_StandardMeshRenderer});
}

bool Module::init() {
    // Hands over the same list that close passes back, so both calls cover the same bindings.
    mainConsoleObjects.registerConsoleObjects(geomCommandList());
    return true;
}

bool Module::close() {
    mainConsoleObjects.unregisterConsoleObjects(geomCommandList());
    // Leaves no terrain installed at all, whereas setTerrainBase(nullptr) would create a null
    // terrain in its place.
    releaseTerrainBase();
    return true;
}

IGeometryTemplate* getGeometryTemplate() {
    // The pointer is borrowed: no reference is added, so callers must not release it.
    return queryActiveGeometryTemplate<IGeometryTemplate>(IID_IGeometryTemplate);
}

IGeometry* getGeometry() { return queryActiveObjectGeometry<IGeometry>(IID_IGeometry); }

IGeometryTemplate* geometryTemplate_create(const std::string& kind, const std::string& name) {
    // The name begins the template's saved script: it must read back from it.
    if (!acceptsScriptWord("GeometryTemplate.create", name)) {
        // Clears the active template so that script lines following the refused create cannot
        // alter the template that was active before. The unknown-kind branch below leaves the
        // active one alone.
        if (geometryTemplateManager != nullptr) geometryTemplateManager->setActive(nullptr);
        return nullptr;
    }
    // Used only in the messages, to tell which script was running.
    const std::string workingPath = io::mainConsole != nullptr ? io::mainConsole->getWorkingPath() : std::string();
    uint32_t classId = 0;
    // A kind of "Foo" is looked up as "vosk.zarn.geom.GeometryTemplate.Foo", so a new kind needs
    // only a registered class with that prefix.
    if (classManager == nullptr || !classManager->getClassID("vosk.zarn.geom.GeometryTemplate." + kind, classId)) {
        // An empty working path gives a plain notice; otherwise the failure is logged as an error
        // naming the path.
        if (workingPath.empty())
            streamInfo() << "GeometryTemplate type:" << kind << " not found. create fails!";
        else
            streamError() << "GeometryTemplate type:" << kind << " not found. File that fails:" << workingPath;
        return nullptr;
    }
    IGeometryTemplate* created =
        geometryTemplateManager != nullptr ? geometryTemplateManager->createTemplate(classId, name) : nullptr;
    // Reached both when the manager refuses the name and when there is no manager.
    if (created == nullptr)
        streamWarning() << "------------- GeometryTemplate:" << name << " found. create fails. " << workingPath;
    return created;
}

std::string geometryTemplate_printScript() {
    // With no active template the query gives null, which scriptOf receives as it is.
    return io::scriptOf(queryActiveGeometryTemplate<io::IConsoleSaveable>(io::IID_IConsoleSaveable));
}

bool geometryTemplate_saveAll(const std::string& fileName, const std::string& folder) {
    // Joined without a separator, so a folder must end in its own slash. The check below sees the
    // joined path, which covers a step upward in either part.
    const std::string path = folder + fileName;
    // Scripts and remote admins name this file: keep it inside the game folder.
    const std::string reason = io::pathOutsideGameFolder(path);
    if (!reason.empty()) {
        streamWarning() << "GeometryTemplate.saveAll: path \"" << escapeForLog(path) << "\" refused: " << reason
                        << "; it must stay inside the game folder";
        return false;
    }
    if (geometryTemplateManager == nullptr) return false;
    // The cast adjusts nothing from the interface asked for, so queryInterface must answer with
    // the IConsoleSaveable part of the manager itself.
    return io::saveScriptFile(
        static_cast<io::IConsoleSaveable*>(geometryTemplateManager->queryInterface(io::IID_IConsoleSaveable)), path);
}

}  // namespace vosk::zarn::geom
