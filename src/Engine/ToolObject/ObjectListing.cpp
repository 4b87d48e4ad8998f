// The administrator's listings and descriptions, and the file of spawn-related templates.
#include <cstdio>
#include <list>
#include <sstream>
#include <string>

#include "Engine/Core/StringUtils.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "RERiruVodOrez/IGame.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::zarn::tool {

using world::objectManager;
using world::objectTemplateManager;

// A dynamic_cast of a null pointer gives null, so the single test covers both a missing manager
// and one of another class. The empty list is static because the function returns a reference,
// which must outlive the call.
const std::list<world::IObjectTemplate*>& templatesInCreationOrder() {
    static const std::list<world::IObjectTemplate*> none;
    auto* manager = dynamic_cast<world::ObjectTemplateManager*>(objectTemplateManager);
    return manager != nullptr ? manager->mTemplateList : none;
}

namespace {

// One line per file of the folder, each name shortened by `cut` characters (a shorter name whole).
std::string listFolder(const char* folder, size_t cut) {
    // Stays empty when there is no file manager, which makes the whole listing an empty string.
    std::list<io::FileInfo> files;
    if (io::fileManager != nullptr) io::fileManager->findFiles(folder, true, files);
    std::string out;
    for (const io::FileInfo& f : files)
        out += (f.name.size() >= cut ? f.name.substr(0, f.name.size() - cut) : f.name) + "\n";
    return out;
}

// Reads t without a test, so callers must rule out null first. Without a template manager the
// class name is empty.
std::string className(const IObjectTemplate* t) {
    return objectTemplateManager != nullptr ? objectTemplateManager->getClassNameFromTemplateClassID(t->getClassID())
                                            : std::string();
}

}  // namespace

// The last four characters of each file name are dropped, so a name of nine characters is listed
// with its first five.
std::string ObjectTemplateAdm::listMeshes() { return listFolder("mesh/", 4); }

std::string ObjectTemplateAdm::listTextures() { return listFolder("texture/", 0); }

std::string ObjectTemplateAdm::listObjects() {
    if (objectManager == nullptr) return std::string();
    std::ostringstream out;
    // Objects without a template are passed over, so this can list fewer objects than the grid
    // holds.
    for (const auto& [id, object] : objectManager->getAllObjectsFromGrid())
        if (object->getTemplate() != nullptr) {
            using world::operator<<;
            out << object << "\n";
        }
    return out.str();
}

// The prefix is matched without regard to case and names come out in creation order. An empty
// prefix matches every template.
std::string ObjectTemplateAdm::listTemplates(const std::string& prefix) {
    std::string out;
    for (const IObjectTemplate* t : templatesInCreationOrder()) {
        const std::string& name = t->getName();
        // The length test comes first so that a name shorter than the prefix is never compared:
        // "Tan" takes "tank" but not "ta".
        if (name.size() >= prefix.size() && equalsIgnoreCase(name.substr(0, prefix.size()), prefix)) out += name + "\n";
    }
    return out;
}

// Templates are compared by address, not by name. A null t therefore selects the objects that have
// no template.
std::string ObjectTemplateAdm::listObjectsOfTemplate(const IObjectTemplate* t) {
    if (objectManager == nullptr) return std::string();
    std::string out;
    for (const auto& [id, object] : objectManager->getAllObjectsFromGrid())
        if (object->getTemplate() == t) out += getObjectInfo(object) + "\n";
    return out;
}

// A template counts as a vehicle when it answers to the player control interface; its name and
// class play no part.
std::string ObjectTemplateAdm::listAllVehicles() {
    std::string out;
    for (const IObjectTemplate* t : templatesInCreationOrder())
        if (t->queryInterface(world::IID_IPlayerControlObjectTemplate) != nullptr) out += t->getName() + "\n";
    return out;
}

// Builds on getObjectTemplateInfo, which copes with a missing template: an unnamed object with ID
// 7 and no template gives "Untitled" with ID 7 of template No object template, the first word in
// quotes.
std::string ObjectTemplateAdm::getObjectInfo(const IObject* object) {
    if (object == nullptr) return "No object";
    const std::string& name = object->getName();
    return "\"" + (name.empty() ? std::string("Untitled") : name) + "\" with ID " + std::to_string(object->getId()) +
           " of template " + getObjectTemplateInfo(object->getTemplate());
}

// Null is answered here, before className would read the template. The quotes keep a name with
// spaces recognisable as one name.
std::string ObjectTemplateAdm::getObjectTemplateInfo(const IObjectTemplate* t) {
    if (t == nullptr) return "No object template";
    return "\"" + t->getName() + "\" of primitive " + className(t);
}

std::string ObjectTemplateAdm::getTemplateType(const IObjectTemplate* t) {
    return t == nullptr ? std::string("No object template") : className(t);
}

// Walks the templates in creation order and saves the hierarchy of each one whose kind is switched
// on by its flag. False means that the file could not be opened or did not close properly.
bool ObjectTemplateAdm::saveAllSpawnTemplates(const std::string& fileName, bool spawnPoints, bool objectSpawners,
                                              bool controlPoints) {
    // Handed to every saveTemplateHierarchy call as well, so a name added there is passed over
    // when this loop reaches it.
    WrittenNames written(StringHashFunc(), WrittenNameBuckets);
    // The level path is put directly before the file name with no separator added. Without a
    // running game the file name is used as it stands.
    const std::string path = (qv::game != nullptr ? qv::game->getGameLevelPath() : std::string()) + fileName;
    io::File file;
    if (!openSaveFile(file, path, "saveAllSpawnTemplates")) return false;
    for (const IObjectTemplate* t : templatesInCreationOrder()) {
        if (written.exists(t->getName())) continue;
        written.add(t->getName(), 0);
        if ((spawnPoints && isSpawnPointTemplate(t)) || (objectSpawners && isObjectSpawnerTemplate(t)) ||
            (controlPoints && isControlPointTemplate(t)))
            saveTemplateHierarchy(file.getStream(), t, written);
    }
    // The result comes from the close, so a failure reported at that point reaches the caller even
    // though the loop has finished.
    return file.close();
}

void ObjectTemplateAdm::saveAllEffects() {
    vosk::zarn::printStub("saveAllEffects", "Engine/ToolObject/ObjectTemplateAdm", 2073);
}

}  // namespace vosk::zarn::tool
