#pragma once
// The in-world object editor: one editor for the whole program, made during static initialisation
// and reached through getObjectEditor(). It marks world objects (detaching them from their parents
// and taking them out of the update list while they are edited), shows a direction marker and box
// markers made from the content templates "DirectionArrow" and "MarkBox", finds the ground under a
// point through the colliders of the objects named "track" and "world", varies placed objects at
// random from the shared generator, and keeps the settings the "Editor" script commands read and
// write. The object administration calls in when it deletes or saves objects and when it changes
// the active template. The frame step (update) is for an interactive host that reads player and
// game input each frame; nothing on the server calls it, so there the editor changes the world
// only through its commands.
#include <istream>
#include <list>
#include <ostream>
#include <string>

#include "Engine/Io/GameInput.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
class IPlayerObject;
class IObjectTemplate;
}  // namespace vosk::zarn::world
namespace vosk::zarn::geom {
class IVectorCollider;
}
namespace vosk::zarn::io {
class IInputDevice;
}

namespace vosk::zarn::tool {

enum ObjectEditorState : int { OESelect = 0, OEMove = 1, OERotate = 2, OEScale = 3 };

// "SELECT", "MOVE", "ROTATE" or "SCALE"; nothing for any other value.
inline std::ostream& operator<<(std::ostream& out, ObjectEditorState state) {
    switch (state) {
        case OESelect: return out << "SELECT";
        case OEMove: return out << "MOVE";
        case OERotate: return out << "ROTATE";
        case OEScale: return out << "SCALE";
    }
    return out;
}

// One word; any word but "MOVE", "ROTATE" or "SCALE" (case counts) reads as select. A value is
// always stored.
inline std::istream& operator>>(std::istream& in, ObjectEditorState& state) {
    std::string word;
    in >> word;
    state = word == "MOVE" ? OEMove : word == "ROTATE" ? OERotate : word == "SCALE" ? OEScale : OESelect;
    return in;
}

// The segment from start along direction (its length is the segment's) against the collider of
// object, in the object's space with its transformation taken as rigid: true with the world-space
// hit point in hit; hit is untouched on a miss.
bool runVectorCollider(world::IObject* object, const geom::IVectorCollider* collider, const Vec3& start,
                       const Vec3& direction, Vec3& hit);

class ObjectEditor {
public:
    // One marked object: it, the parent it was taken from, its box marker and whether it was in
    // the update list before it was marked.
    struct MarkedObject {
        world::IPlayerObject* object = nullptr;
        world::IPlayerObject* parent = nullptr;
        world::IPlayerObject* mark = nullptr;
        bool wasUpdated = false;
    };

    ObjectEditor();
    ~ObjectEditor();
    ObjectEditor(const ObjectEditor&) = delete;
    ObjectEditor& operator=(const ObjectEditor&) = delete;

    // ---- State and settings ----
    void enable();
    void disable();
    bool isActive() const { return mEnabled; }
    // Kept only while the object manager has an active object; select otherwise.
    void setState(ObjectEditorState state);
    ObjectEditorState getState() const { return mState; }
    // The object manager's active object as a player object, or null.
    world::IPlayerObject* getActiveObject() const;
    void setRotatingAxisYPR(bool yaw, bool pitch, bool roll);
    // Each switch as "1" or "0" followed by a blank.
    std::string getRotatingAxisYPR() const;
    void setPositionAxisDUR(bool d, bool u, bool r);
    std::string getPositionAxisDUR() const;
    void setScaleAxisDUR(bool d, bool u, bool r);
    std::string getScaleAxisDUR() const;
    // Switched on, also puts the direction marker (when there is one) on the ground.
    void setFixToGround(bool fix);
    bool getFixToGround() const { return mFixToGround; }
    void setFixToGroundHeight(float height) { mFixToGroundHeight = height; }
    // The current random offset while random offsets are on, the stored height otherwise.
    float getFixToGroundHeight() const { return enableRandOffset ? mCurrentRandOffset : mFixToGroundHeight; }
    void enableChildEditing() { mChildEditing = true; }
    void disableChildEditing() { mChildEditing = false; }
    void setInvertMove(bool invert) { mInvertMove = invert; }
    // Takes the matrix; a pending camera position replaces its position once.
    void setCameraMatrix(const Mat4& matrix);
    const Mat4& getCameraMatrix() const { return mCameraMatrix; }
    void showObjectEditorObjects(bool show) { mShowEditorObjects = show; }
    bool showObjectEditorObjects() const { return mShowEditorObjects; }
    void setStrafing(bool strafing) { mStrafing = strafing; }
    bool isStrafing() const { return mStrafing; }
    void setForceCameraToGround(bool force) { mForceCameraToGround = force; }
    void setCameraHeight(float height) { mCameraHeight = height; }
    float getCameraHeight() const { return mCameraHeight; }
    // Forgets the tab object; the creation template and scale stay.
    void deactivateTabObject() { mTabObject = nullptr; }
    void getCreateObject() {}
    // Moves every placed root object of the collision grid by the offset.
    void moveAllObjects(const Vec3& offset);
    // Runs the six script lines that show the mesh file `name` as a new object before the camera.
    void viewMesh(const std::string& type, const std::string& name);
    // The frame update's multi-select switch (the left Alt key held).
    void setMultiSelect(bool on) { mMultiSelect = on; }

    // ---- Frame step ----
    // One frame of an interactive host, after it has read the frame's input: speeds, motion of the
    // camera or of what is marked, ground, focus, click, one key of the console key queue, the
    // texts and the markers. Does nothing while the editor is disabled.
    void update(const io::PlayerInput& playerInput, const io::GameInput& gameInput, float dt);
    // The four motions of a step, from the input the step copied: flying the camera, and moving,
    // rotating and scaling what is edited.
    void moveCamera();
    void moveObject();
    void rotateObject();
    void scaleObject();
    // "ACTIVE: " or "FOCUS: " with the object's description; empty without either.
    const std::string& getActiveText() const { return mFrame.activeText; }
    // "Select", "Move", "Rotate" or "Scale".
    const std::string& getStateText() const { return mFrame.stateText; }
    // The camera or edit position and angles with the switches, rebuilt by every step.
    const std::string& getStatusLine() const { return mFrame.statusLine; }
    // The object under the view found by the last step, or null.
    world::IPlayerObject* getFocus() const { return mFrame.focus; }
    // The box shown around the focus, or null.
    world::IPlayerObject* getFocusMarker() const { return mFocusMarker; }

    // ---- Marking ----
    // Marks the object, or unmarks it when it is marked already.
    void activateObject(world::IPlayerObject* object);
    // Puts the object back under its parent at its new place and frees the record.
    void deactivateMarkedObject(MarkedObject* record);
    void deactivateAllObjects();
    // Places (making it on first need) or hides the direction marker.
    void updateParentObject(world::IPlayerObject* newObject);
    // Fits the pooled box marker of the slot (0 for marked objects, 1 for the focus) around target.
    void createMarkObject(world::IObject* target, world::IPlayerObject*& marker, int slot);
    const std::list<MarkedObject*>& getMarkedObjects() const { return mMarkedObjectList; }
    world::IPlayerObject* getParentObject() const { return mParentObject; }
    world::IPlayerObject* getCurrentEditObject() const { return mCurrentEditObject; }
    // Drops, without touching them, every world object the editor holds (marked objects, markers,
    // the tab object, the ground sources) and the last ground hit: the level's objects are about
    // to be destroyed.
    void forgetWorldObjects();

    // ---- Ground ----
    // The segment against "track", else "world": true with the world-space hit point.
    bool getTerrainCollision(const Vec3& start, const Vec3& direction, Vec3& hit) const;
    // The ground height below the point: the height of the last hit when this query misses.
    float getTerrainHeight(Vec3 point) const;

    // ---- Randomisation ----
    void randObject(world::IObject* object);
    // randObject on every grid object made from the template (compared by identity), in id order.
    void randAllObjectsOfTemplate(const world::IObjectTemplate* objectTemplate);

    // The template objects are created from when the user places one; the administration sets it.
    const world::IObjectTemplate* mCreationTemplate = nullptr;
    Vec3 mCreationScale{1, 1, 1};
    // Written by the setCameraPosition command, applied by setCameraMatrix.
    Vec3 mCameraPosition{0, 0, 0};
    bool mCameraPositionSet = false;

    // The randomisation settings, read and written directly by the commands of the same names.
    bool enableRandScale = true, enableRandRotation = true, enableRandPosition = false, enableRandTilt = true,
         enableRandOffset = false, enableRandColor = true;
    bool mRandomizeCreated = false;
    Vec2 randScaleHeight{0.8f, 1.2f}, randScaleWidth{0.8f, 1.2f};
    float randPosVariance = 7.0f, randTilt = 5.0f;
    float mCurrentRandOffset = 0.0f;
    float randOffset = -0.5f;
    Vec3 randColorMin{0.45f, 0.45f, 0.45f}, randColorMax{0.55f, 0.55f, 0.55f};

private:
    // A ground object with its collider, kept once the collider was found.
    struct GroundSource {
        world::IObject* object = nullptr;
        const geom::IVectorCollider* collider = nullptr;
    };
    void lookUpGroundSource(GroundSource& source, const char* name) const;

    // What the frame update keeps and shows: its texts, the input, time step and speeds of the
    // last step (the move and rotate speeds are set by each update), and the uniform-scale key
    // switch.
    struct FrameValues {
        std::string activeText, stateText, statusLine;
        io::PlayerInput playerInput;
        io::GameInput gameInput;
        float frameTime = 0.0f;
        float cameraTurnSpeed = 100.0f, moveSpeed = 0.0f, rotateSpeed = 0.0f;
        bool uniformScale = false;
        // The transformation being edited: the direction marker's and the current edit object's.
        Mat4 editMatrix{};
        // The host's mouse during the step, or null.
        io::IInputDevice* mouse = nullptr;
        // The object under the view.
        world::IPlayerObject* focus = nullptr;
        // Kept from step to step: the active object at the end of the previous step, the time
        // until the next click counts, whether fire was held, the focus marker's blink time in
        // [0, 0.8), and the transformation and scale that the undo key restores.
        world::IPlayerObject* previousActive = nullptr;
        float clickDelay = 0.0f;
        bool fireWasHeld = false;
        float blinkTime = 0.0f;
        Mat4 undoMatrix{};
        Vec3 undoScale{1, 1, 1};
        // A step before any camera matrix was set starts from the identity.
        bool cameraMatrixSet = false;
    };
    void loadEditMatrix();
    void findFocus();
    void click();
    void handleKey(char key, world::IPlayerObject*& active);
    void deleteFocus(world::IPlayerObject*& active);
    void createFromTemplate();
    void composeStatusLine();
    void placeMarkers(world::IPlayerObject* active);

    FrameValues mFrame;
    std::list<MarkedObject*> mMarkedObjectList;
    bool mEnabled = false, mJustEnabled = false;
    ObjectEditorState mState = OESelect;
    bool mStrafing = true, mForceCameraToGround = false;
    float mCameraHeight = 2.0f;
    bool mRotateYaw = true, mRotatePitch = true, mRotateRoll = true;
    bool mScaleD = true, mScaleU = true, mScaleR = true;
    bool mPositionD = true, mPositionU = true, mPositionR = true;
    bool mFixToGround = false;
    float mFixToGroundHeight = 0.0f;
    bool mChildEditing = false, mInvertMove = false;
    Mat4 mCameraMatrix{};
    bool mShowEditorObjects = false;
    world::IPlayerObject* mTabObject = nullptr;
    world::IPlayerObject* mFocusMarker = nullptr;
    world::IPlayerObject* mParentObject = nullptr;
    world::IPlayerObject* mCurrentEditObject = nullptr;
    bool mMultiSelect = false;
    // The two pooled box markers: slot 0 for the marked objects, slot 1 for the focus.
    world::IPlayerObject* mMarkPool[2] = {nullptr, nullptr};

    mutable GroundSource mTrack, mWorld;
    mutable Vec3 mLastHit{0, 0, 0};
};

// The one editor; never null.
ObjectEditor* getObjectEditor();

}  // namespace vosk::zarn::tool
