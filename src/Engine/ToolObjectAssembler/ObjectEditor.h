#pragma once
// The object editor as the object administration sees it: the editor that marks and moves objects
// for its user and creates new ones from its creation template. The server runs no editor, so
// getObjectEditor() answers null there; the editor keeps the settings its script commands read.
#include <istream>
#include <ostream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IPhysics.h"

namespace vosk::zarn::world {
class IObjectTemplate;
}

namespace vosk::zarn::tool {

enum ObjectEditorState : int { OESelect = 0, OEMove = 1, OERotate = 2, OEScale = 3 };

inline std::ostream& operator<<(std::ostream& out, ObjectEditorState state) {
    switch (state) {
        case OESelect: return out << "SELECT";
        case OEMove: return out << "MOVE";
        case OERotate: return out << "ROTATE";
        case OEScale: return out << "SCALE";
    }
    return out;
}

// One word; any word but "MOVE", "ROTATE" or "SCALE" (case counts) reads as select.
inline std::istream& operator>>(std::istream& in, ObjectEditorState& state) {
    std::string word;
    in >> word;
    state = word == "MOVE" ? OEMove : word == "ROTATE" ? OERotate : word == "SCALE" ? OEScale : OESelect;
    return in;
}

class ObjectEditor {
public:
    virtual ~ObjectEditor() = default;
    // Ends the editing of every marked object and clears the marks.
    virtual void deactivateAllObjects() = 0;
    // Releases the current selection.
    virtual void deactivateTabObject() = 0;

    virtual bool getFixToGround() const = 0;
    virtual void setFixToGround(bool fix) = 0;
    virtual float getFixToGroundHeight() const = 0;
    virtual void setFixToGroundHeight(float height) = 0;
    virtual bool isStrafing() const = 0;
    virtual void setStrafing(bool strafing) = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual void enableChildEditing() = 0;
    virtual void disableChildEditing() = 0;
    virtual void setForceCameraToGround(bool force) = 0;
    virtual void setCameraHeight(float height) = 0;
    virtual void showObjectEditorObjects(bool show) = 0;
    virtual void viewMesh(std::string first, std::string second) = 0;
    virtual void setRotatingAxisYPR(bool yaw, bool pitch, bool roll) = 0;
    virtual void setPositionAxisDUR(bool down, bool up, bool right) = 0;
    virtual std::string getRotatingAxisYPR() const = 0;
    virtual std::string getPositionAxisDUR() const = 0;
    virtual void setState(ObjectEditorState state) = 0;
    virtual ObjectEditorState getState() const = 0;
    virtual void moveAllObjects(const Vec3& offset) = 0;
    virtual void randAllObjectsOfTemplate(const world::IObjectTemplate* objectTemplate) = 0;

    // The template new objects are created from when the user places one.
    const world::IObjectTemplate* mCreationTemplate = nullptr;
    // Settings the editor commands read and write directly.
    Vec3 mCameraPosition{0, 0, 0};
    bool mCameraPositionSet = false;
    bool mRandomScale = false, mRandomRotation = false, mRandomPosition = false, mRandomTilt = false,
         mRandomOffset = false, mRandomColor = false;
    Vec2 mRandomHeightScale{1, 1}, mRandomWidthScale{1, 1};
    float mRandomPositionVarianceValue = 0, mRandomTiltValue = 0, mRandomOffsetValue = 0;
    Vec3 mMinRandomColor{1, 1, 1}, mMaxRandomColor{1, 1, 1};
};

// The running editor; none on the server.
inline ObjectEditor* objectEditor = nullptr;
inline ObjectEditor* getObjectEditor() { return objectEditor; }

// Casts the vector from origin along direction against the terrain's collider: true with the hit
// point in hit; false without a terrain collider or without a hit.
inline bool getTerrainCollision(const Vec3& origin, const Vec3& direction, Vec3& hit) {
    streamDebug() << "getTerrainCollision " << origin.x << "/" << origin.y << "/" << origin.z << " " << direction.x
                  << "/" << direction.y << "/" << direction.z;
    geom::IVectorCollider* collider =
        world::responsePhysicsManager != nullptr ? world::responsePhysicsManager->getTerrainVectorCollider() : nullptr;
    if (collider == nullptr) return false;
    Vec3 normal, point;
    float normalMovement = 0, planeDistance = 0, travel = 0;
    if (!collider->getDistanceToGeometry(false, Mat4::getIdentity(), origin, direction, normal, point, normalMovement,
                                         planeDistance, travel, nullptr))
        return false;
    hit = point;
    return true;
}

}  // namespace vosk::zarn::tool
