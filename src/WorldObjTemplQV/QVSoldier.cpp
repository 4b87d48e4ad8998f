/*
 * Builds a soldier from its template, puts a player or bot in control of it and switches its
 * meshes, kit parts, skeleton and held item between first and third person. Construction makes two
 * private skeleton copies, hands them to the meshes and records the bound parts; init then
 * registers the soldier with the object manager. Entering and leaving both go through
 * setFirstPerson, which decides from the occupying player whether first person is allowed and ends
 * in updateVisibleSets. That step, which also depends on camera distance, picks the child parts
 * shown. The last functions make items, kits and weapons by template name and put them in the
 * inventory.
 */
#include "WorldObjTemplQV/QVSoldier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AIKnowledge/IAIObject.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/GeomBase/IStandardMeshTemplate.h"
#include "Engine/GeomBase/SkeletonCollisionMesh.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::world {

// The world object pool's blocks are made large enough for a soldier.
static const WorldObjectBlockReservation sSoldierBlock(sizeof(QVSoldier));

namespace {

// The template classes whose parts the view switch treats on their own.
constexpr uint32_t kKitPartTemplateClass = 38051;
// Objects of this class have the field of view set on their children's geometry, not on their own.
constexpr uint32_t kEffectBundleTemplateClass = 38004;
// The third-person field of view of parts: the normal view.
constexpr float kNoFieldOfView = -1.0f;

// Sets the object flag when `on`, clears it otherwise.
void switchObjectFlag(IObject* object, uint32_t flag, bool on) { object->updateFlags(on ? flag : 0u, on ? 0u : flag); }

// Null passes straight through, so loops can chain getChild and getNextSibling and simply end at
// the last node.
IObject* soldierPartObject(ICompositeObject* node) {
    return node != nullptr ? static_cast<IObject*>(node->queryInterface(IID_IObject)) : nullptr;
}

template <class Interface>
Interface* geometryAs(const IObject* object, uint32_t iid) {
    // A missing object, a missing geometry and a geometry without the interface all give null, so
    // callers need one test only.
    geom::IGeometry* geometry = object != nullptr ? object->getGeometry() : nullptr;
    return geometry != nullptr ? static_cast<Interface*>(geometry->queryInterface(iid)) : nullptr;
}

Mat4 makeRootRotation() {
    // For this angle of -90 degrees s is -1 and c is 0 up to float rounding, so the middle rows
    // become about (0,0,1,0) and (0,-1,0,0).
    const float c = std::cos(-static_cast<float>(M_PI) / 2.0f);
    const float s = std::sin(-static_cast<float>(M_PI) / 2.0f);
    Mat4 m = Mat4::getIdentity();
    // A turn about the x axis: rows (1,0,0,0), (0,c,-s,0), (0,s,c,0), (0,0,0,1).
    m.m[5] = c, m.m[6] = -s, m.m[9] = s, m.m[10] = c;
    return m;
}

}  // namespace

const Mat4& QVSoldier::rootRotation() {
    // Built on the first call and kept; every caller gets a reference to the same matrix.
    static const Mat4 rotation = makeRootRotation();
    return rotation;
}

// The field of view of a first-person mesh: for the object and each sibling after it, kit parts
// skipped, and down each one's first child.
void QVSoldier::setFirstPersonFov(IObject* first, float fov) {
    for (IObject* object = first; object != nullptr; object = soldierPartObject(object->getNextSibling())) {
        const uint32_t kind = templateClassOf(object);
        // The skip comes before the recursion below, so everything beneath a kit part keeps its
        // field of view as well.
        if (kind == kKitPartTemplateClass) continue;
        if (kind == kEffectBundleTemplateClass) {
            for (IObject* child = soldierPartObject(object->getChild()); child != nullptr;
                 child = soldierPartObject(child->getNextSibling()))
                if (auto* view = geometryAs<geom::IViewModifier>(child, geom::IID_IViewModifier))
                    view->setFieldOfView(fov);
        } else if (auto* view = geometryAs<geom::IViewModifier>(object, geom::IID_IViewModifier)) {
            view->setFieldOfView(fov);
        }
        // The call loops over siblings itself, so passing the first child reaches all children
        // and, through them, the deeper levels.
        setFirstPersonFov(soldierPartObject(object->getChild()), fov);
    }
}

float QVSoldier::botSpeedFactor(int randomNumber) {
    // The low five bits give 0 to 31, even for a negative number. 0 gives 0.7, 16 about 0.855 and
    // 31 about 1.0; the min keeps float rounding from going above 1.
    return std::min(1.0f, 0.7f + static_cast<float>(randomNumber & 31) * 0.009677419f);
}

template <class Visit>
void QVSoldier::walkLevels(Visit visit) {
    // Visits the whole sibling chain of a level, then goes down through the first object only:
    // children of later siblings are not visited. The soldier's own level is depth 0 and its
    // direct children depth 1, with the index starting at 0 on each level. The visitor must not
    // unlink the object it is given, as the next sibling is read afterwards.
    IObject* level = this;
    for (int depth = 0; level != nullptr; ++depth) {
        int index = 0;
        for (IObject* object = level; object != nullptr; object = soldierPartObject(object->getNextSibling()))
            visit(object, depth, index++);
        level = soldierPartObject(level->getChild());
    }
}

// ---- Construction -------------------------------------------------------------------------------

QVSoldier::QVSoldier(const QVSoldierTemplate* objectTemplate)
    : Bundle(objectTemplate), mSoldierTemplate(objectTemplate) {
    setInventorySize(objectTemplate->getIventorySize());
    mItemContainerType = objectTemplate->getItemContainerType();
    updateFlags(OFHasUpdate | OFHasFrameUpdate | OFHasVisualUpdate | OFIsDynamic | OFHasChanged, 0);

    if (const anim::Skeleton* skeleton = objectTemplate->getSkeleton()) {
        // The soldier poses its own copies, so the template's skeleton stays unchanged and
        // setFirstPerson can copy the rest pose back from it. Animated meshes use the first copy,
        // collision meshes the second.
        mSkeleton = new anim::Skeleton(*skeleton);
        mCollisionSkeleton = new anim::Skeleton(*skeleton);
        if (mSkeleton != nullptr && mSkeleton->getBoneCount() == 0) streamError() << "error nBones 0\n";
    } else {
        streamError() << "no skeleton set\n";
    }

    const std::vector<SkeletonPartBinding>& bindings = objectTemplate->getSkeletonPartBindings();
    walkLevels([&](IObject* object, int depth, int index) {
        // Collision is asked first: a geometry that offers both interfaces gets the collision
        // skeleton only.
        if (auto* mesh = geometryAs<geom::ISkeletonCollisionMesh>(object, geom::IID_ISkeletonCollisionMesh)) {
            mSkeletonCollisionMesh = mesh;
            mesh->setSkeleton(mCollisionSkeleton);
        } else if (auto* animated = geometryAs<geom::IAnimatedMesh>(object, geom::IID_IAnimatedMesh)) {
            animated->setSkeleton(mSkeleton);
        }
        // Only direct children can be parts. Their index here must count as the template's
        // childIndex does, so reordering the children changes which bones a part is bound to.
        if (depth != 1) return;
        auto* part = static_cast<IPlayerObject*>(object->queryInterface(IID_IPlayerObject));
        // Recognised by its exact template name and disabled from the start; updateVisibleSets
        // treats it apart from the other parts.
        if (object->mTemplate != nullptr && object->mTemplate->getName() == "Parachute") {
            mParachutePart = part;
            object->updateFlags(OFIsDisabled, 0);
        }
        // With two bindings for the same child index, the first one in the template's list wins.
        const auto binding = std::find_if(bindings.begin(), bindings.end(),
                                          [index](const SkeletonPartBinding& b) { return b.childIndex == index; });
        if (binding != bindings.end()) mBoundParts.push_back({part, binding->boneIndex, binding->boneCount});
    });
    findCameras(this, 0, mCameras);
    mPcos[0] = this;
    const_cast<QVSoldierTemplate*>(objectTemplate)->init();
    mHandSignBody.reset(0);
    setDefaultAnimationStates();
}

QVSoldier::~QVSoldier() {
    // Repeats what destroy does, so a soldier deleted without it does not stay in the object
    // manager's list either.
    if (objectManager != nullptr) objectManager->removePco(this);
    delete mSkeleton;
    delete mCollisionSkeleton;
}

// A soldier needs its template for construction, so the generic factory gives null.
IBase* QVSoldier::create(uint32_t, IBase*) { return nullptr; }

IBase* QVSoldier::queryInterface(uint32_t iid) const {
    auto* self = const_cast<QVSoldier*>(this);
    // Each cast selects the matching base part of the soldier before turning it into an IBase
    // pointer. Callers cast the result straight back to the interface they asked for, so the two
    // types must agree.
    if (iid == IID_IItemContainerObject) return static_cast<IItemContainerObject*>(self);
    if (iid == IID_IPlayerControlObject) return static_cast<IPlayerControlObject*>(self);
    return Bundle::queryInterface(iid);
}

// ---- Life cycle ---------------------------------------------------------------------------------

void QVSoldier::init() {
    Bundle::init();
    if (IObject* parent = soldierPartObject(getParent())) postInitCameras(parent);
    if (IObject* root = getRootParent(this))
        if (qv::ai::IAIObject* ai = root->getAIObject()) ai->init();
    if (objectManager != nullptr) objectManager->addPco(this);
}

void QVSoldier::destroy() {
    if (objectManager != nullptr) {
        // Messages and registration go while the soldier is still whole, before the bundle's own
        // destruction.
        objectManager->removeAllMessagesTo(this);
        objectManager->removePco(this);
    }
    Bundle::destroy();
}

void QVSoldier::immediateDestroy() {
    // Climbs to the nearest player control object above and makes its occupant leave before the
    // soldier it carries goes. Objects further up are not told.
    for (IObject* above = soldierPartObject(getParent()); above != nullptr;
         above = soldierPartObject(above->getParent())) {
        if (auto* vehicle = static_cast<IPlayerControlObject*>(above->queryInterface(IID_IPlayerControlObject))) {
            vehicle->exit();
            break;
        }
    }
    if (objectManager != nullptr) objectManager->removePco(this);
    Bundle::immediateDestroy();
}

void QVSoldier::initNetworkableComp() {
    // A template without networkable info means a soldier that is not replicated, which is no
    // error. A failed creation is only logged.
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_QVSoldierNetworkable))
        formatDebug("%s", "Failed to create QVSoldierNetworkable");
}

// ---- Player control -----------------------------------------------------------------------------

void QVSoldier::enter(IPlayer* player) {
    if (player == nullptr) return;
    // Must be set before setFirstPerson below, which turns the request into third person when
    // there is no occupying player.
    mOccupingPlayer = player;
    player->setVehicle(this, getPcoId());
    setFirstPerson(true);
    if (mSkeleton != nullptr) {
        // Clears what an earlier occupant left on the bones, whether or not the view has just
        // changed.
        mSkeleton->removeAllPostAbsoluteBoneTransforms();
        mSkeleton->transform(nullptr, -1);
        mSkeleton->clearAllIk();
    }
    setDefaultAnimationStates();
    mPointUpDownAngle = mTurnLeftRightAngle = mPitchSway = mTurnSway = 0.0f;
    mOccupied = true;
    GameObjectHost* host = GameObjectHost::get();
    // Without a host the team is 0; the AI object and the soldier get the same value.
    const int team = host != nullptr ? host->getTeam(player) : 0;
    if (IObject* root = getRootParent(this))
        if (qv::ai::IAIObject* ai = root->getAIObject()) ai->setSide(team);
    mTeam = team;
    // Drawn anew each time a bot enters; a human player leaves the factor as it was.
    if (player->getIsAIPlayer()) mSpeedFactor = botSpeedFactor(std::rand());
    if (IItemObject* item = activeItemObject()) item->enable();
}

void QVSoldier::exit() {
    if (mOccupingPlayer == nullptr) return;
    exitPlayer();
    // exitPlayer alone does not clear this flag, so a caller that uses it directly leaves the
    // soldier marked as occupied.
    mOccupied = false;
}

IObject* QVSoldier::exitPlayer() {
    if (mOccupingPlayer == nullptr) return this;
    GameObjectHost* host = GameObjectHost::get();
    // The player is handed over to the camera while the pointer to him is still held; it is
    // cleared only afterwards.
    if (IObject* camera = host != nullptr ? host->getDefaultCamera(mOccupingPlayer) : nullptr)
        mOccupingPlayer->setVehicle(camera, -1);
    mOccupingPlayer = nullptr;
    setFirstPerson(false);
    if (IItemObject* item = activeItemObject()) item->disable();
    return this;
}

// The reference leads into the template, so writing through it would change the offset for every
// soldier of that template.
Vec3& QVSoldier::getNameTagOffset() { return const_cast<Vec3&>(mSoldierTemplate->getNameTagOffset()); }
Vec3& QVSoldier::getRidingWithOffset() { return const_cast<Vec3&>(mSoldierTemplate->getRidingWithOffset()); }
float QVSoldier::getRidingWithDistMod() { return mSoldierTemplate->getRidingWithDistMod(); }

const Vec3& QVSoldier::getPoseCameraPosition(int pose) const { return mSoldierTemplate->getPoseCameraPosition(pose); }

// ---- View ---------------------------------------------------------------------------------------

void QVSoldier::setFirstPerson(bool wanted) {
    // A disabled soldier ignores the switch in both directions.
    if ((mFlags & OFIsDisabled) != 0) return;
    // First person is for a local human player only. For a bot, enter's request for true becomes
    // false here, and nothing more happens if the soldier is already in third person.
    if (mOccupingPlayer == nullptr || mOccupingPlayer->getIsAIPlayer() || mOccupingPlayer->getIsRemote())
        wanted = false;
    if (wanted == mFirstPerson) return;
    if (mSkeleton != nullptr) {
        // The order matters: extra transforms are dropped, the local matrices are copied back from
        // the template, and only then does transform work out the pose from them. The loop stops
        // at the smaller bone count.
        mSkeleton->removeAllPostAbsoluteBoneTransforms();
        if (const anim::Skeleton* original = mSoldierTemplate->getSkeleton())
            for (int bone = 0; bone < mSkeleton->getBoneCount() && bone < original->getBoneCount(); ++bone)
                mSkeleton->getBone(bone).localMatrix = original->getBone(bone).localMatrix;
        mSkeleton->transform(nullptr, -1);
    }
    // Both animation machines restart in the state they are in, so the switch does not change what
    // the soldier is doing.
    mLowerBody.reset(mLowerBody.getCurrentState());
    mUpperBody.reset(mUpperBody.getCurrentState());
    if (ICameraObject* camera = getActiveCamera())
        if (auto* cameraObject = static_cast<IObject*>(camera->queryInterface(IID_IObject)))
            cameraObject->setRelativePosition(Vec3(0.0f, 0.0f, 0.0f));
    mPointUpDownAngle = mTurnLeftRightAngle = 0.0f;
    // The two flags are always opposites and must change before the item and updateVisibleSets
    // run, as the latter reads mFirstPerson.
    mFirstPerson = wanted;
    mThirdPerson = !wanted;
    const float fov = wanted ? mSoldierTemplate->get1pFov() : kNoFieldOfView;
    // setFirstPersonFov also covers later siblings and descendants, so many meshes are set more
    // than once, each time to the same value.
    walkLevels([&](IObject* object, int, int) {
        if (templateClassOf(object) == kKitPartTemplateClass)
            switchObjectFlag(object, OFIsDisabled, wanted);
        else
            setFirstPersonFov(object, fov);
    });
    if (!wanted) updateFlags(OFIsVisible, OFIsDisabled);
    // Turned off and on again after the flags have changed, so that its enable runs under the new
    // view.
    if (IItemObject* item = activeItemObject()) {
        item->disable();
        item->enable();
    }
    // Comes after the walk because it sets OFIsDisabled again for the direct children that have
    // part infos, and its choice has to stand.
    updateVisibleSets();
    if (wanted)
        if (ICameraObject* camera = getActiveCamera()) camera->setViewMode(CameraViewMode(3), nullptr, false);
}

void QVSoldier::applyFovModifier(float factor) {
    // The factor multiplies the template's value, not the current one, so repeated calls do not
    // add up and 1 restores the normal view. Third person ignores it.
    const float fov = mFirstPerson ? mSoldierTemplate->get1pFov() * factor : kNoFieldOfView;
    setFirstPersonFov(soldierPartObject(getChild()), fov);
}

float QVSoldier::getLevelOfDetail() {
    IObject* camera = objectManager != nullptr ? objectManager->getCamera() : nullptr;
    float distance = 0.0f;
    if (camera != nullptr) {
        const Pos3& a = getAbsolutePosition();
        const Pos3& b = camera->getAbsolutePosition();
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // Scaling by the field of view makes a zoomed-in soldier count as nearer. Distance 100 with a
    // field of view of 0.5 gives 50; with a detail distance of 200 the result is 0.25. Without a
    // camera the distance is 0, the finest level.
    mCameraDistance = distance * (rend::renderView != nullptr ? rend::renderView->getFieldOfView() : 1.0f);
    const float lod = mCameraDistance / mSoldierTemplate->getLodDistance();
    return std::clamp(lod, 0.0f, 1.0f);
}

void QVSoldier::updateVisibleSets() {
    mLodValue = getLevelOfDetail();
    if ((mStateBits & SBParachuting) != 0 && mParachutePart != nullptr)
        switchObjectFlag(mParachutePart, OFIsVisible, !mFirstPerson);
    const std::vector<SoldierPartInfo>& infos = mSoldierTemplate->getPartInfos();
    int index = 0;
    for (IObject* child = soldierPartObject(getChild()); child != nullptr;
         child = soldierPartObject(child->getNextSibling()), ++index) {
        // The loop still advances the index here, which keeps the later children in step with
        // their part infos.
        if (child == static_cast<IObject*>(mParachutePart)) continue;
        auto* partTemplate = child->mTemplate != nullptr
                                 ? static_cast<const SimpleObjectTemplate*>(
                                       child->getTemplate()->queryImplementation(CID_SimpleObjectTemplate))
                                 : nullptr;
        if (partTemplate != nullptr && partTemplate->getHasDynamicShadow()) {
            // A shadow is cast only in third person and while the soldier is attached to nothing.
            switchObjectFlag(child, OFHasDynamicShadow, getParent() == nullptr && !mFirstPerson);
        }
        // Children beyond the end of the infos keep the flags they have.
        if (index >= static_cast<int>(infos.size())) continue;
        const SoldierPartInfo& info = infos[static_cast<size_t>(index)];
        // In third person the sign of lodValue picks the side: 0.5 shows a part up to and
        // including level 0.5, -0.5 only above it, so such a pair swaps without gap or overlap. In
        // first person an attached soldier shows none of these parts.
        bool shown;
        if (mFirstPerson)
            shown = info.firstPerson == 1 && getParent() == nullptr;
        else if (info.lodValue >= 0.0f)
            shown = info.firstPerson == 0 && mLodValue <= info.lodValue;
        else
            shown = mLodValue > -info.lodValue;
        // A part that comes back also has its bounding radius marked for recalculation.
        if (shown)
            child->updateFlags(OFBoundingRadiusDirty, OFIsDisabled);
        else
            child->updateFlags(OFIsDisabled, 0);
    }
}

// ---- Items made by name ------------------------------------------------------------------------

namespace {

// An initialised object of the named template, or null for an unknown name.
IObject* makeSoldierItem(const std::string& templateName) {
    const IObjectTemplate* t =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(templateName) : nullptr;
    IObject* object = t != nullptr ? t->createObject() : nullptr;
    // Runs before the caller sees the object, so items reach the inventory already initialised.
    if (object != nullptr) object->init();
    return object;
}

}  // namespace

void QVSoldier::addItem(const std::string& templateName, int slot) {
    IObject* object = makeSoldierItem(templateName);
    if (object == nullptr) return;
    addItem(static_cast<IPlayerObject*>(object->queryInterface(IID_IPlayerObject)), slot);
    // The slot is narrowed to a signed char, so it has to fit that range.
    enableItem(static_cast<signed char>(slot));
}

void QVSoldier::addKitByName(const std::string& templateName) {
    // Made before the old kit is dropped: an unknown name leaves the soldier with the kit he has.
    IObject* kit = makeSoldierItem(templateName);
    if (kit == nullptr) return;
    dropKit();
    pickupKit(static_cast<IPlayerObject*>(kit->queryInterface(IID_IPlayerObject)));
}

void QVSoldier::debugAddWeapon(const std::string& templateName) {
    const IObjectTemplate* t =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(templateName) : nullptr;
    // An unknown name leaves the inventory alone, but the soldier takes 5 damage besides the
    // warning.
    if (t == nullptr) {
        streamWarning() << "debugAddWeapon, not found:" << templateName;
        handleDamage(5.0f);
        return;
    }
    // Slot 0 is kept, and so is any slot from 12 up: an inventory of 5 empties slots 1 to 4, one
    // of 20 slots 1 to 11.
    for (int slot = 1; slot < std::min(12, getInventorySize()); ++slot) {
        IPlayerObject* item = removeItem(slot);
        if (item == nullptr) continue;
        // The network id is read from the item, so this has to come before its destruction.
        if (io::INetworkable* networkable = item->getNetworkable();
            networkable != nullptr && io::networkManager != nullptr)
            io::networkManager->removeObject(networkable->getNetworkId());
        item->destroy();
    }
    // The weapon list, kit and active item described the items just removed, so they are reset
    // before the AI looks at the soldier again.
    mWeapons.clear();
    mKitId = -1;
    mActiveItem = -1;
    IObject* root = getRootParent(this);
    if (qv::ai::IAIObject* ai = root != nullptr ? root->getAIObject() : nullptr) ai->update();
    IObject* weapon = t->createObject();
    if (weapon == nullptr) return;
    weapon->init();
    auto* asPlayerObject = static_cast<IPlayerObject*>(weapon->queryInterface(IID_IPlayerObject));
    auto* asItem = static_cast<IItemObject*>(weapon->queryInterface(IID_IItemObject));
    if (asPlayerObject == nullptr || asItem == nullptr) return;
    addItem(asPlayerObject, -1);
    // The item was added with slot -1, so the one to enable is taken from the item's own index.
    enableItem(static_cast<signed char>(asItem->getItemIndex()));
    weapon->updateFlags(OFIsVisible, OFIsDisabled);
    if (io::INetworkable* networkable = weapon->getNetworkable();
        networkable != nullptr && io::networkManager != nullptr)
        io::networkManager->addNetworkable(networkable);
    // The second update lets the AI take in the new weapon; the first one saw the emptied
    // inventory.
    if (qv::ai::IAIObject* ai = root != nullptr ? root->getAIObject() : nullptr) ai->update();
}

}  // namespace vosk::zarn::world
