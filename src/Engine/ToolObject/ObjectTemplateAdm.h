#pragma once
// The object template administrator: the worker behind the "Object", "ObjectTemplate" and "Editor"
// script commands. It owns no templates and no objects: the active template and the active object
// are settings of the template manager and the object manager, which it sets and reads. It keeps
// two flags, the table of object layers and the memory stream through which objects and templates
// are turned into script text. One global instance lives from static initialisation to exit.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class IBase;
}
namespace vosk::zarn::io {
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
    void saveTemplate(const IObjectTemplate* objectTemplate, const std::string& fileName);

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
