// Loading saved template and object scripts back: what exists is replaced by what the script makes.
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "engine/console/Console.h"

namespace vosk::zarn::tool {

namespace {

// Uses the main console without a test: callers must have had true from scriptAvailable first. The
// text the script returns is dropped.
void runScript(const std::string& path) {
    std::string result;
    io::mainConsole->run(path, "", "", "", "", "", "", "", "", result);
}

}  // namespace

// Run before anything is deleted, so a bad name costs no data. The console test has to come first
// because the console resolves the name, and the path check precedes the first look at the file
// system.
bool ObjectTemplateAdm::scriptAvailable(const char* command, const std::string& fileName, const std::string& folder) {
    if (io::mainConsole == nullptr) return false;
    const std::string name = io::resolveScriptName(*io::mainConsole, folder + fileName, true);
    if (!io::checkRemotePath(command, name)) return false;
    if (io::fileManager == nullptr || !io::fileManager->fileExists(name)) {
        streamWarning() << command << ": no script \"" << name << "\"; nothing was deleted";
        return false;
    }
    return true;
}

bool ObjectTemplateAdm::loadAllObjects(const std::string& fileName, const std::string& folder) {
    if (!scriptAvailable("loadAllObjects", fileName, folder)) return false;
    // Deletion must come before the script, or the objects the script creates would be deleted
    // with the old ones. True is returned once the script has been run, whatever its outcome.
    deleteAllObjects();
    runScript(folder + fileName);
    // Creating objects can leave one of them active; the load ends with none selected.
    if (world::objectManager != nullptr) world::objectManager->setActiveObject(nullptr);
    return true;
}

bool ObjectTemplateAdm::loadAllTemplates(const std::string& fileName, const std::string& folder) {
    if (!scriptAvailable("loadAllTemplates", fileName, folder)) return false;
    // As with objects, the old templates go before the script makes the new ones, and the active
    // template is cleared at the end.
    deleteAllTemplates();
    runScript(folder + fileName);
    if (world::objectTemplateManager != nullptr) world::objectTemplateManager->setActiveObjectTemplate(nullptr);
    return true;
}

bool ObjectTemplateAdm::loadAllTemplatesAndObjects(const std::string& objectFile, const std::string& objectFolder,
                                                   const std::string& templateFile, const std::string& templateFolder) {
    // Loading the templates destroys every object, so a missing object script is found out first.
    if (!scriptAvailable("loadAllObjects", objectFile, objectFolder)) return false;
    // Templates come first because objects are created from them. If this step fails, the object
    // script is not run.
    if (!loadAllTemplates(templateFile, templateFolder)) return false;
    // Checks the object script a second time, now that the template script has run, so this can
    // still return false after the templates were replaced.
    return loadAllObjects(objectFile, objectFolder);
}

}  // namespace vosk::zarn::tool
