// The object editor's state and settings, its marking of objects with the direction and box
// markers, and its ground queries against the "track" and "world" objects.
#include "Engine/ToolObject/ObjectEditor.h"

#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/TransformMath.h"
#include "engine/console/Console.h"

namespace vosk::zarn::tool {

using world::IObject;
using world::IPlayerObject;
using world::objectManager;
using world::objectTemplateManager;

namespace {

constexpr const char* kEditorSource = "Engine/ToolObject/Editor";

ObjectEditor gObjectEditor;

const char* switchText(bool on) { return on ? "1 " : "0 "; }

std::string switchesText(bool a, bool b, bool c) { return std::string(switchText(a)) + switchText(b) + switchText(c); }

// The transformation with its up and forward rows normalised, right = up x forward and forward =
// right x up: an orthonormal copy without scale.
Mat4 orthonormalCopy(const Mat4& m) {
    Mat4 r = m;
    const Vec3 up = normalisedByEngineRule(rigidAxis(m, 1));
    Vec3 forward = normalisedByEngineRule(rigidAxis(m, 2));
    const Vec3 right = crossProduct(up, forward);
    forward = crossProduct(right, up);
    const Vec3 rows[3] = {right, up, forward};
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) r(row, c) = rows[row][c];
    return r;
}

void setMatrixPosition(Mat4& m, const Vec3& p) {
    m[12] = p.x;
    m[13] = p.y;
    m[14] = p.z;
}

// A marker object of the content template, initialised and flagged as an editor object; null
// without the template.
IPlayerObject* createMarker(const char* templateName) {
    const world::IObjectTemplate* t =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(templateName) : nullptr;
    IObject* object = t != nullptr ? t->createObject() : nullptr;
    if (object == nullptr) return nullptr;
    object->init();
    object->updateFlags(world::OFIsVisibleInEditor, 0);
    return playerObjectOf(object);
}

}  // namespace

ObjectEditor* getObjectEditor() { return &gObjectEditor; }

ObjectEditor::ObjectEditor() = default;

ObjectEditor::~ObjectEditor() {
    for (MarkedObject* record : mMarkedObjectList) delete record;
}

// ---- State and settings -------------------------------------------------------------------------

void ObjectEditor::enable() {
    if (mEnabled) return;
    mEnabled = true;
    mJustEnabled = true;
    // The focus box of a new editing session starts its blink shown.
    mFrame.blinkTime = 0.0f;
    deactivateAllObjects();
}

void ObjectEditor::disable() {
    if (!mEnabled) return;
    mEnabled = false;
    if (mFocusMarker != nullptr) {
        mFocusMarker->destroy();
        if (mMarkPool[1] == mFocusMarker) mMarkPool[1] = nullptr;
        mFocusMarker = nullptr;
    }
    deactivateAllObjects();
}

void ObjectEditor::setState(ObjectEditorState state) { mState = getActiveObject() != nullptr ? state : OESelect; }

IPlayerObject* ObjectEditor::getActiveObject() const {
    return objectManager != nullptr ? playerObjectOf(objectManager->getActiveObject()) : nullptr;
}

void ObjectEditor::setRotatingAxisYPR(bool yaw, bool pitch, bool roll) {
    mRotateYaw = yaw;
    mRotatePitch = pitch;
    mRotateRoll = roll;
}
std::string ObjectEditor::getRotatingAxisYPR() const { return switchesText(mRotateYaw, mRotatePitch, mRotateRoll); }

void ObjectEditor::setPositionAxisDUR(bool d, bool u, bool r) {
    mPositionD = d;
    mPositionU = u;
    mPositionR = r;
}
std::string ObjectEditor::getPositionAxisDUR() const { return switchesText(mPositionD, mPositionU, mPositionR); }

void ObjectEditor::setScaleAxisDUR(bool d, bool u, bool r) {
    mScaleD = d;
    mScaleU = u;
    mScaleR = r;
}
std::string ObjectEditor::getScaleAxisDUR() const { return switchesText(mScaleD, mScaleU, mScaleR); }

void ObjectEditor::setFixToGround(bool fix) {
    mFixToGround = fix;
    if (!fix || mParentObject == nullptr) return;
    Pos3 p = mParentObject->getAbsolutePosition();
    p.y = getTerrainHeight(Vec3(p));
    mParentObject->setAbsolutePosition(p);
}

void ObjectEditor::setCameraMatrix(const Mat4& matrix) {
    mCameraMatrix = matrix;
    mFrame.cameraMatrixSet = true;
    if (!mCameraPositionSet) return;
    setMatrixPosition(mCameraMatrix, mCameraPosition);
    mCameraPositionSet = false;
}

void ObjectEditor::moveAllObjects(const Vec3& offset) {
    if (objectManager == nullptr) return;
    // Moving only raises update flags, but the walk must not depend on that: the objects are
    // listed first, in id order.
    std::vector<IObject*> placed;
    for (const auto& entry : objectManager->getAllObjectsFromGrid()) {
        IObject* object = entry.second;
        if ((object->getFlags() & world::OFIsSaveable) == 0) continue;
        if (object->queryInterface(world::IID_ICompositeObject) != nullptr && object->getParent() != nullptr) continue;
        placed.push_back(object);
    }
    for (IObject* object : placed) {
        const Pos3& p = object->getAbsolutePosition();
        object->setAbsolutePosition(Pos3(p.x + offset.x, p.y + offset.y, p.z + offset.z));
    }
}

void ObjectEditor::viewMesh(const std::string& type, const std::string& name) {
    // The name is a file to read; the lines run inside the same request, so the commands they call
    // keep their own checks.
    if (!io::checkRemotePath("editor.viewMesh", name)) return;
    if (io::mainConsole == nullptr) return;
    const std::string lines[] = {
        "GeometryTemplate.create " + type + " " + name + "\n",
        "GeometryTemplate.file " + name + "\n",
        "ObjectTemplate.create SimpleObject " + name + "\n",
        "ObjectTemplate.geometry " + name + "\n",
        "Object.create " + name + "\n",
        "Editor.moveActiveObjectToCamera\n",
    };
    for (const std::string& line : lines) {
        std::string result;
        io::mainConsole->executeLine(line, result, true, true, true, false, false);
    }
}

// ---- Marking ------------------------------------------------------------------------------------

void ObjectEditor::activateObject(IPlayerObject* object) {
    const size_t oldSize = mMarkedObjectList.size();
    for (auto it = mMarkedObjectList.begin(); it != mMarkedObjectList.end(); ++it) {
        if ((*it)->object != object) continue;
        deactivateMarkedObject(*it);
        mMarkedObjectList.erase(it);
        if (mMarkedObjectList.size() == oldSize)
            Debug::constdebug(DTAssert, kEditorSource, __LINE__, "mMarkedObjectList.size() != oldSize");
        if (objectManager != nullptr) {
            if (mMarkedObjectList.empty())
                objectManager->setActiveObject(nullptr);
            else if (objectManager->getActiveObject() == object)
                objectManager->setActiveObject(mMarkedObjectList.front()->object);
        }
        updateParentObject(nullptr);
        return;
    }
    if (!mMultiSelect) deactivateAllObjects();
    if (object == nullptr) {
        if (objectManager != nullptr) objectManager->setActiveObject(nullptr);
        return;
    }
    // In single selection a marking call while something was marked only clears the marking.
    if (!mMultiSelect && oldSize != 0) return;
    auto* record = new MarkedObject;
    record->object = object;
    record->parent = playerObjectOf(object->getParent());
    record->wasUpdated = (object->getFlags() & world::OFHasUpdate) != 0;
    object->updateFlags(0, world::OFHasUpdate);
    if (record->parent != nullptr) record->parent->removeChild(object);
    mMarkedObjectList.push_back(record);
    updateParentObject(object);
}

void ObjectEditor::deactivateMarkedObject(MarkedObject* record) {
    if (record->mark != nullptr) {
        record->mark->updateFlags(0, world::OFIsVisible);
        record->mark = nullptr;
    }
    if (mParentObject != nullptr) mCurrentEditObject = nullptr;
    IPlayerObject* object = record->object;
    if (IPlayerObject* parent = record->parent) {
        Mat4 inverse, relative;
        world::rigidInverse(parent->getAbsoluteTransformation(), inverse);
        affineProduct(object->getAbsoluteTransformation(), inverse, relative);
        parent->addChild(object);
        object->setRelativeTransformation(relative);
        const world::IObjectTemplate* parentTemplate = parent->getTemplate();
        if (auto* bundle = parentTemplate != nullptr ? static_cast<world::IBundleTemplate*>(
                                                           parentTemplate->queryInterface(world::IID_IBundleTemplate))
                                                     : nullptr)
            bundle->setTransformation(relative, object->getChildId());
    }
    if (record->wasUpdated) object->updateFlags(world::OFHasUpdate, 0);
    delete record;
}

void ObjectEditor::deactivateAllObjects() {
    for (MarkedObject* record : mMarkedObjectList) deactivateMarkedObject(record);
    mMarkedObjectList.clear();
    updateParentObject(nullptr);
    IPlayerObject* active = getActiveObject();
    if (active != nullptr && active->getParent() != nullptr) active->getParent()->removeChild(active);
}

void ObjectEditor::updateParentObject(IPlayerObject* newObject) {
    if (mMarkedObjectList.empty()) {
        if (mParentObject != nullptr) {
            if (mParentObject->getChild() != nullptr)
                Debug::constdebug(DTAssert, kEditorSource, __LINE__, "mParentObject->getChild() == __null");
            mParentObject->updateFlags(0, world::OFIsVisible);
        }
        return;
    }
    IPlayerObject* first = mMarkedObjectList.front()->object;
    if (mParentObject == nullptr) {
        mParentObject = createMarker("DirectionArrow");
        if (mParentObject != nullptr)
            mParentObject->setAbsoluteTransformation(orthonormalCopy(first->getAbsoluteTransformation()));
    } else {
        mParentObject->updateFlags(world::OFIsVisible, 0);
    }
    if (mParentObject != nullptr) {
        Vec3 centre(0, 0, 0);
        for (const MarkedObject* record : mMarkedObjectList) centre += Vec3(record->object->getAbsolutePosition());
        centre /= static_cast<float>(mMarkedObjectList.size());
        Mat4 m = first->getAbsoluteTransformation();
        setMatrixPosition(m, centre);
        mParentObject->setAbsoluteTransformation(m);
    }
    if (newObject != nullptr) mCurrentEditObject = newObject;
}

void ObjectEditor::createMarkObject(IObject* target, IPlayerObject*& marker, int slot) {
    if (slot < 0 || slot > 1) {
        marker = nullptr;
        return;
    }
    IPlayerObject*& pooled = mMarkPool[slot];
    if (pooled != nullptr) {
        pooled->updateFlags(world::OFIsVisible, 0);
    } else {
        pooled = createMarker("MarkBox");
        if (pooled == nullptr) {
            marker = nullptr;
            return;
        }
    }
    marker = pooled;
    geom::IGeometry* geometry = world::getGeometry(target, nullptr);
    if (geometry == nullptr) return;
    const LocalBoundingBox& box = geometry->getBoundingBox();
    const Mat4& placement = target->getAbsoluteTransformation();
    Vec3 centre = box.min + box.max;
    centre *= 0.5f;
    Mat4 m = orthonormalCopy(placement);
    setMatrixPosition(m, pointOutOfRigid(placement, centre));
    marker->setAbsoluteTransformation(m);
    if (geom::IScaleable* scaleable = scaleableOf(marker)) scaleable->setScale(box.max - box.min);
}

void ObjectEditor::forgetWorldObjects() {
    for (MarkedObject* record : mMarkedObjectList) delete record;
    mMarkedObjectList.clear();
    mTabObject = mFocusMarker = mParentObject = mCurrentEditObject = nullptr;
    mFrame.focus = mFrame.previousActive = nullptr;
    mMarkPool[0] = mMarkPool[1] = nullptr;
    mTrack = GroundSource();
    mWorld = GroundSource();
    mLastHit = Vec3(0, 0, 0);
}

// ---- Ground -------------------------------------------------------------------------------------

bool runVectorCollider(IObject* object, const geom::IVectorCollider* collider, const Vec3& start, const Vec3& direction,
                       Vec3& hit) {
    const Mat4& m = object->getAbsoluteTransformation();
    Vec3 normal(0, 0, 0), point(0, 0, 0);
    float normalMovement = 0, planeDistance = 0, travel = 0;
    int material = 0;
    if (!collider->getDistanceToGeometry(false, Mat4::getIdentity(), pointIntoRigid(m, start),
                                         rotateIntoRigid(m, direction), normal, point, normalMovement, planeDistance,
                                         travel, &material))
        return false;
    hit = pointOutOfRigid(m, point);
    return true;
}

void ObjectEditor::lookUpGroundSource(GroundSource& source, const char* name) const {
    if (source.collider != nullptr || objectManager == nullptr) return;
    IObject* object = objectManager->getObjectFromNameHash(name);
    IBase* geometry = object != nullptr ? object->queryComponent(geom::IID_IGeometry, geom::IID_IGeometry) : nullptr;
    auto* collider = geometry != nullptr
                         ? static_cast<geom::IVectorCollider*>(geometry->queryInterface(geom::IID_IVectorCollider))
                         : nullptr;
    if (collider == nullptr) return;
    source.object = object;
    source.collider = collider;
}

bool ObjectEditor::getTerrainCollision(const Vec3& start, const Vec3& direction, Vec3& hit) const {
    lookUpGroundSource(mTrack, "track");
    lookUpGroundSource(mWorld, "world");
    if (mTrack.collider != nullptr && runVectorCollider(mTrack.object, mTrack.collider, start, direction, hit))
        return true;
    if (mWorld.collider != nullptr) return runVectorCollider(mWorld.object, mWorld.collider, start, direction, hit);
    return false;
}

float ObjectEditor::getTerrainHeight(Vec3 point) const {
    getTerrainCollision(Vec3(point.x, point.y + 100.0f, point.z), Vec3(0.0f, -5000.0f, 0.0f), mLastHit);
    return mLastHit.y;
}

}  // namespace vosk::zarn::tool
