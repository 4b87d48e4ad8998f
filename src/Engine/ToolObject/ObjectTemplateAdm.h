#pragma once
// The object template administrator: the worker behind the "Object", "ObjectTemplate" and "Editor"
// script commands. It owns no templates and no objects: the active template and the active object
// are settings of the template manager and the object manager, which it sets and reads. It keeps
// two flags, the table of object layers and the memory stream through which objects and templates
// are turned into script text. One global instance lives from static initialisation to exit.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Engine/Core/Hash.h"

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class IBase;
}
namespace vosk::zarn::io {
class File;
class IStream;
class IMemStream;
}  // namespace vosk::zarn::io
namespace vosk::zarn::world {
class IObject;
class IObjectTemplate;
}  // namespace vosk::zarn::world

namespace vosk::zarn::tool {

using world::IObject;
using world::IObjectTemplate;

inline constexpr uint32_t CID_QVSpawnPointTemplate = 38045;
inline constexpr uint32_t CID_ObjectSpawnerTemplate = 38049;
inline constexpr uint32_t CID_ControlPointTemplate = 38053;

// The name of layer 0 at start.
inline constexpr const char* DefaultLayer = "main";

bool isSpawnPoint(IObject* object);
bool isControlPoint(IObject* object);
bool isObjectSpawner(IObject* object);
bool isSpawnPointTemplate(const IObjectTemplate* objectTemplate);
bool isControlPointTemplate(const IObjectTemplate* objectTemplate);
bool isObjectSpawnerTemplate(const IObjectTemplate* objectTemplate);
// Appends the creation script of a template or object to the stream; false when either is null
// or the thing cannot write its own script.
bool makeConsoleScript(const IBase* thing, io::IStream* out);
// The stream's contents as text.
std::string getAsString(io::IMemStream* stream);

// The template manager's templates in creation order (none without the manager).
const std::list<world::IObjectTemplate*>& templatesInCreationOrder();

// The names of the templates one save has written (or passed over for good); membership is by
// exact name.
using WrittenNames = StringHash<int>;
inline constexpr size_t WrittenNameBuckets = 3011;

// Template categories of the sorted single-template save.
enum TemplateCategory : int { CategoryObjects = 0, CategoryPhysics = 1, CategoryWeapons = 2 };

// Appends the script at `path`, and in place of its include lines the scripts they include, to
// the output (see TemplateWriter.cpp).
void addFile(const std::string& path, io::File& output);
// Save the active template into its vehicle assembly file, respectively its temporary file.
void saveActiveTemplateToFile();
void saveActiveTemplateToTemporaryFile();

// While one lives, the paths the administrator's saves write are checked as paths of this command
// (a remote user must stay inside the game folder). Saves run outside any scope name themselves.
class SaveCommandScope {
public:
    explicit SaveCommandScope(const char* command);
    ~SaveCommandScope();
    SaveCommandScope(const SaveCommandScope&) = delete;
    SaveCommandScope& operator=(const SaveCommandScope&) = delete;

private:
    const char* mOuter;
};
// Whether a save may write the path for the running command (always, outside a remote request);
// a refusal is warned about.
bool mayWriteSaveFile(const std::string& path, const char* operation);
// Opens the path for writing (folders made) when the path may be written for the running command;
// false, with the refusal's warning, when it may not or cannot be opened. The file replaces the old
// one whole when it is closed: File::close is false, with the file layer's warning, when it could
// not, and the save is then not reported done.
bool openSaveFile(io::File& file, const std::string& path, const char* operation);

class ObjectTemplateAdm {
public:
    static constexpr int LayerCount = 128;
    // The placement distance in bounding radii from the camera.
    static constexpr float CameraDistanceFactor = 3.0f;

    struct Layer {
        std::string name;  // empty: a free slot
        bool hidden = false;
    };

    ObjectTemplateAdm();
    ~ObjectTemplateAdm();
    ObjectTemplateAdm(const ObjectTemplateAdm&) = delete;
    ObjectTemplateAdm& operator=(const ObjectTemplateAdm&) = delete;

    // ---- Look-ups, the active template and object ----
    // An empty name gives the active object, respectively template.
    IObject* getObjectFromName(const std::string& name);
    const IObjectTemplate* getTemplateFromName(const std::string& name);
    // Also the object editor's creation template. Returns the active template afterwards.
    const IObjectTemplate* setActiveObjectTemplate(const IObjectTemplate* objectTemplate);
    // Refuses (false) an object without a template. With toggle, activating the active object
    // deactivates it.
    bool activateObject(IObject* object, bool toggle);
    bool setActiveObject(IObject* object) { return activateObject(object, false); }
    // Template messages 0 and 1 to a player object.
    void start(IObject* object);
    void stop(IObject* object);

    // ---- Deletion and update ----
    void deleteObject(IObject* object);
    void deleteAllObjects();
    // Destroys every registered object made from the template (and runs the deferred
    // destruction) before the template is released: objects do not keep their template alive.
    void deleteTemplate(const IObjectTemplate* objectTemplate);
    void deleteAllTemplates();
    // Runs the creation script of each object of the template, making a twin of each.
    void updateTemplate(const IObjectTemplate* objectTemplate);
    void updateAllTemplates();
    // Unfinished: prints its stub line on standard error, writes nothing and answers false.
    bool saveTemplate(const IObjectTemplate* objectTemplate, const std::string& folder);

    // ---- Scripts ----
    void initMemStream();
    std::string printTemplateCreationScript(const IObjectTemplate* objectTemplate);
    std::string printObjectCreationScript(IObject* object);

    // ---- Creation and placement ----
    // The object stands unrotated three bounding radii in front of the object manager's camera,
    // carries the placed-object flag, is initialised and becomes the active object. A position
    // (and rotation, in degrees) given to the longer forms replaces the camera placement.
    IObject* createObject(const IObjectTemplate* objectTemplate);
    IObject* createObject(const IObjectTemplate* objectTemplate, const Pos3& position);
    IObject* createObject(const IObjectTemplate* objectTemplate, const Pos3& position, const Vec3& rotation);
    Mat4 getMoveObjectToCameraMatrix(IObject* object);
    void moveActiveObjectToCamera();
    void moveCameraToActiveObject();
    Vec3 setObjectToGround(IObject* object);
    Vec3 getGroundPos(const Vec3& position);
    bool setShowEntryPoints(bool show);
    bool getShowEntryPoints() const { return mShowEntryPoints; }
    bool getSaveVehicles() const { return mSaveVehicles; }
    void setSaveVehicles(bool save) { mSaveVehicles = save; }

    // ---- Listing and information ----
    std::string listMeshes();
    std::string listTextures();
    std::string listObjects();
    std::string listTemplates(const std::string& prefix);
    std::string listObjectsOfTemplate(const IObjectTemplate* objectTemplate);
    std::string listAllVehicles();
    std::string getObjectInfo(const IObject* object);
    std::string getObjectTemplateInfo(const IObjectTemplate* objectTemplate);
    std::string getTemplateType(const IObjectTemplate* objectTemplate);
    bool saveAllSpawnTemplates(const std::string& fileName, bool spawnPoints, bool objectSpawners, bool controlPoints);
    void saveAllEffects();

    // ---- Template scripts ----
    bool saveAllTemplates(const std::string& file);
    bool saveTemplateToFile(const std::string& name, const std::string& unused);
    bool saveAllUsedTemplates(const std::string& file) const;
    // The hierarchy writers expect the template's own name already in `written`.
    void saveTemplateHierarchy(io::IStream* stream, const IObjectTemplate* objectTemplate, WrittenNames& written);
    void saveTemplateHierarchy2(io::IStream* objects, io::IStream* physics, io::IStream* weapons,
                                const IObjectTemplate* objectTemplate, WrittenNames& written);
    void saveVehiclesTemplateHierarchy(io::IStream* stream, const IObjectTemplate* objectTemplate,
                                       WrittenNames& written);
    int getTemplateCategory(const IObjectTemplate* objectTemplate) const;
    bool saveVehicleTemplate(const IObjectTemplate* objectTemplate, const std::string& unusedFolder);
    bool saveTemporaryVehicleTemplate(const IObjectTemplate* objectTemplate, const std::string& unusedFolder);

    // ---- Object placement scripts ----
    // The file lies below the current level's folder.
    bool saveAllObjects(const std::string& file, bool spawnPoints, bool objectSpawners, bool controlPoints);
    bool saveAllSpawners();
    void saveSpawners(bool spawnPoints, bool objectSpawners, bool controlPoints);
    bool saveAllTemplatesAndObjects(const std::string& objectFile, const std::string& templateFile);
    // ---- Loading scripts back (folder + file is run; the folder ends in "/") ----
    // The script is looked up first as the console's run would open it: when it is missing (or a
    // remote user may not read it) a warning names it, nothing is deleted and the answer is false.
    // Otherwise every object, respectively template, is deleted, the script runs and nothing is
    // left active.
    bool loadAllObjects(const std::string& fileName, const std::string& folder);
    bool loadAllTemplates(const std::string& fileName, const std::string& folder);
    // The templates first, then the objects made from them.
    bool loadAllTemplatesAndObjects(const std::string& objectFile, const std::string& objectFolder,
                                    const std::string& templateFile, const std::string& templateFolder);

    // ---- Quick reload (the template re-read from its content folder) ----
    void quickReloadTemplate(const IObjectTemplate* objectTemplate);
    void quickReloadActiveTemplate(const IObjectTemplate* objectTemplate);

    // ---- Folder archives ----
    // Writes every file of the archive out as a loose file under its listed name; the number
    // written. Names that would leave the game folder are refused with a warning.
    int restoreFolderFromArchive(const std::string& archiveName);
    // Packing is not available on the server: always 0.
    int saveFolderToArchive(const std::string& folder, bool withSubFolders, bool compress);
    int addArchiveFiles(const std::string& folder, std::vector<std::string>& files, bool withSubFolders);

    // ---- Layers ----
    int getLayerId(const std::string& name) const;
    bool getLayerName(int slot, std::string& out) const;
    void setActiveLayer(const std::string& name);
    void setActiveLayerId(int slot);
    void activateNextLayer();
    void createNewLayer(const std::string& name);
    void removeLayer(const std::string& name);
    void renameLayer(const std::string& newName, const std::string& oldName);
    void hideLayer(const std::string& name);
    void showLayer(const std::string& name);
    bool isLayerHidden(int slot) const;
    void deleteAllLayers();
    std::string listLayers() const;

    static std::string mActiveLayer;
    static int32_t mActiveLayerId;
    static std::string mDefaultSaveObjectFile;
    static std::string mDefaultSaveObjectTemplateFile;

private:
    IObject* createPlacedObject(const IObjectTemplate* objectTemplate, const Pos3* position, const Vec3* rotation);
    // Destroys the registered objects for which the predicate holds and runs the deferred
    // destruction at once.
    void destroyObjectsOf(const IObjectTemplate* objectTemplate, bool anyTemplate);
    void runCreationScript(IObject* object);
    bool saveVehicleFile(const IObjectTemplate* objectTemplate, const std::string& path);
    // Writes the template's header and creation script unless it is not saveable.
    void writeTemplate(io::IStream* stream, const IObjectTemplate* objectTemplate, const char* header,
                       const char* trailer);
    void removeDuplicates();
    // The file that running folder + fileName opens, when it exists and may be read; otherwise
    // a warning naming the command and the file, and false.
    bool scriptAvailable(const char* command, const std::string& fileName, const std::string& folder);

    bool mShowEntryPoints = false;
    bool mSaveVehicles = false;
    Layer mLayers[LayerCount];
    io::IMemStream* mMemStream = nullptr;
};

extern ObjectTemplateAdm objectTemplateAdm;

}  // namespace vosk::zarn::tool
