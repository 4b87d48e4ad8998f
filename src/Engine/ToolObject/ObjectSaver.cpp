// The object placement script of a level and the spawner files: placed objects written back as the
// Object commands that create and place them again.
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "RERiruVodOrez/IGame.h"

namespace vosk::zarn::tool {

using world::objectManager;

namespace {

// Objects closer than this to an earlier object of the same template are duplicates.
constexpr float DuplicateDistance = 0.3f;

// Without a game the prefix is empty, so the save path is then just the file name as given.
std::string levelPath() { return qv::game != nullptr ? qv::game->getGameLevelPath() : std::string(); }

// Prints a position as x/y/z for the log, e.g. 1/2.5/-3.
std::ostream& operator<<(std::ostream& out, const Pos3& p) { return out << p.x << "/" << p.y << "/" << p.z; }

}  // namespace

// Compares each object with the ones after it in grid order, so the first of a group stays. The
// object manager must exist; saveAllObjects checks that before it calls.
void ObjectTemplateAdm::removeDuplicates() {
    std::vector<IObject*> objects;
    // The grid is copied to a list first, because the pair loops need positions by index and
    // should not walk the map while objects are being destroyed.
    for (const auto& [id, object] : objectManager->getAllObjectsFromGrid()) objects.push_back(object);
    for (size_t a = 0; a < objects.size(); ++a) {
        const IObjectTemplate* t = objects[a]->getTemplate();
        if (t == nullptr) continue;
        const Pos3& pa = objects[a]->getAbsolutePosition();
        // An object already marked for destruction still counts as an earlier one. With three
        // objects of one template at x = 0, 0.2 and 0.4, the first removes the second and the
        // second removes the third.
        for (size_t b = a + 1; b < objects.size(); ++b) {
            if (objects[b]->getTemplate() != t) continue;
            const Pos3& pb = objects[b]->getAbsolutePosition();
            const float dx = pa.x - pb.x, dy = pa.y - pb.y, dz = pa.z - pb.z;
            // Compares squares to spare the root: the limit is 0.3 * 0.3 = 0.09. An offset of
            // (0.2, 0.2, 0) gives 0.08 and is a duplicate, (0.2, 0.2, 0.2) gives 0.12 and is kept.
            if (dx * dx + dy * dy + dz * dz >= DuplicateDistance * DuplicateDistance) continue;
            streamInfo() << "remove duplicate:" << t->getName() << " Pos1:" << pa << " Pos2:" << pb;
            objects[b]->destroy();
        }
    }
    // Runs the deferred destruction now, so that the grids the caller writes next no longer hold
    // the duplicates.
    objectManager->destroyObjects();
}

bool ObjectTemplateAdm::saveAllObjects(const std::string& file, bool spawnPoints, bool objectSpawners,
                                       bool controlPoints) {
    const std::string path = levelPath() + file;
    // Both checks come before removeDuplicates, so a refused save leaves the level's objects as
    // they were.
    if (!mayWriteSaveFile(path, "saveAllObjects") || objectManager == nullptr) return false;
    removeDuplicates();
    getObjectEditor()->deactivateAllObjects();
    io::File out;
    if (!out.open(path, io::Create, io::Write, 0)) return false;

    // Decides whether an object gets its own entry in this file. The three flags must match
    // exactly: with all of them false, only objects that are neither spawn point, spawner nor
    // control point pass.
    auto written = [&](IObject* object, bool collisionGrid) {
        if ((object->getFlags() & world::OFIsSaveable) == 0) return false;
        if (isSpawnPoint(object) != spawnPoints || isObjectSpawner(object) != objectSpawners ||
            isControlPoint(object) != controlPoints)
            return false;
        // A composite with a parent gets no entry of its own; only one standing at the top of its
        // hierarchy does.
        if (object->queryInterface(world::IID_ICompositeObject) != nullptr && object->getParent() != nullptr)
            return false;
        if (object->queryInterface(world::IID_ICameraObject) != nullptr) return false;
        // Player control objects of the collision grid are left out unless mSaveVehicles is set.
        // The other grid is written without this test.
        return !collisionGrid || mSaveVehicles || object->queryInterface(world::IID_IPlayerControlObject) == nullptr;
    };
    auto writeGrid = [&](world::ObjectMap& grid, bool collisionGrid) {
        for (const auto& [id, object] : grid) {
            if (!written(object, collisionGrid)) continue;
            // The rem lines are script comments that name the object for a reader; the commands
            // follow from makeConsoleScript.
            const std::string header = "rem\nrem *** " + object->getName() + " ***\nrem\n";
            out.write(header.data(), uint32_t(header.size()));
            makeConsoleScript(object, out.getStream());
        }
    };
    writeGrid(objectManager->getAllNoCollisionObjectsFromGrid(), false);
    writeGrid(objectManager->getAllObjectsFromGrid(), true);
    // The result of close is the result of the save, since the new file takes the old one's place
    // only then.
    return out.close();
}

namespace {

// The two output paths of one kind of spawner: placed objects and their templates. The index into
// the table below is the kind used by the loops.
struct SpawnerFiles {
    const char* objects;
    const char* templates;
};
// Spawn points, object spawners, control points.
constexpr SpawnerFiles spawnerFiles[3] = {
    {"temp/SoldierSpawns.con", "temp/SoldierSpawnTemplates.con"},
    {"temp/ObjectSpawns.con", "temp/ObjectSpawnTemplates.con"},
    {"temp/ControlPoints.con", "temp/ControlPointTemplates.con"},
};

}  // namespace

bool ObjectTemplateAdm::saveAllSpawners() {
    // The comparisons turn the index into the three flags, exactly one of them true: kind 1 gives
    // false, true, false, which selects object spawners.
    for (int kind = 0; kind < 3; ++kind) saveAllObjects(spawnerFiles[kind].objects, kind == 0, kind == 1, kind == 2);
    for (int kind = 0; kind < 3; ++kind)
        saveAllSpawnTemplates(spawnerFiles[kind].templates, kind == 0, kind == 1, kind == 2);
    return true;
}

void ObjectTemplateAdm::saveSpawners(bool spawnPoints, bool objectSpawners, bool controlPoints) {
    // Same order as spawnerFiles, so that one index picks both the request and its pair of files.
    const bool wanted[3] = {spawnPoints, objectSpawners, controlPoints};
    for (int kind = 0; kind < 3; ++kind) {
        if (!wanted[kind]) continue;
        saveAllObjects(spawnerFiles[kind].objects, kind == 0, kind == 1, kind == 2);
        saveAllSpawnTemplates(spawnerFiles[kind].templates, kind == 0, kind == 1, kind == 2);
    }
}

bool ObjectTemplateAdm::saveAllTemplatesAndObjects(const std::string& objectFile, const std::string& templateFile) {
    // Templates come first; if they cannot be saved, the object file is not touched.
    if (!saveAllTemplates(templateFile)) return false;
    return saveAllObjects(objectFile, false, false, false);
}

}  // namespace vosk::zarn::tool
