/*
 * Animates a bundle of objects with its own copy of the template's skeleton. The constructor makes
 * the copy, gives it to the meshes below and ties children to bones. From then on
 * handleVisualUpdate drives everything: the state machine advances, the first grandchild is
 * updated, the occupant's skeleton is bent toward this bundle's parts, and finally the bones are
 * posed and the tied children placed from them. Bone matrices are the shared state between these
 * steps, so their order decides which write wins.
 */
#include "WorldObjTemplQV/AnimatedBundle.h"

#include <algorithm>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/GeomBase/IStandardMeshTemplate.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/TransformMath.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

namespace vosk::zarn::world {

// The world object pool's blocks are made large enough for an animated bundle.
static const WorldObjectBlockReservation sAnimatedBundleBlock(sizeof(AnimatedBundle));

namespace {

// Takes null, so a nested call for a grandchild gives null when there is no child; nextSiblingOf
// needs a real object.
IObject* firstChildOf(const IObject* object) { return object != nullptr ? object->getChild() : nullptr; }
IObject* nextSiblingOf(const IObject* object) { return object->getNextSibling(); }

geom::IAnimatedMesh* animatedMeshOf(const IObject* object) {
    // Null when the object has no geometry or its geometry is not an animated mesh, so callers
    // have to test the result.
    geom::IGeometry* geometry = object != nullptr ? object->getGeometry() : nullptr;
    return geometry != nullptr ? static_cast<geom::IAnimatedMesh*>(geometry->queryInterface(geom::IID_IAnimatedMesh))
                               : nullptr;
}

// The child at that index in sibling order, or null.
IObject* childAt(const IObject* object, int index) {
    IObject* child = firstChildOf(object);
    for (int i = 0; child != nullptr && i < index; ++i) child = nextSiblingOf(child);
    return child;
}

// The point p (row vector) placed by m.
Vec3 placePoint(const Vec3& p, const Mat4& m) {
    // Elements 12 to 14 hold the translation, which is added after the rotation rows.
    return Vec3(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}

Mat4 makeBoneToPart() {
    // A half turn about y: (1, 2, 3) becomes (-1, 2, -3). It is its own inverse, which
    // updateAnimation uses when it applies it on both sides of a bone.
    Mat4 m = Mat4::getIdentity();
    m[0] = -1.0f;
    m[10] = -1.0f;
    return m;
}

}  // namespace

const Mat4& AnimatedBundle::boneToPart() {
    static const Mat4 halfTurn = makeBoneToPart();
    return halfTurn;
}

// ---- Construction -------------------------------------------------------------------------------

AnimatedBundle::AnimatedBundle(const AnimatedBundleTemplate* objectTemplate) : Bundle(objectTemplate) {
    if (objectTemplate == nullptr) return;
    if (const anim::Skeleton* skeleton = objectTemplate->getSkeleton()) {
        // A separate skeleton for this object, because the updates write into its bones; the
        // destructor deletes it.
        mSkeleton = new anim::Skeleton(*skeleton);
        updateFlags(OFHasVisualUpdate, 0);
    }
    // Level by level: this object with its siblings, its children, then the children of each
    // level's first object.
    const std::vector<AnimatedBundleTemplate::PartBinding>& bindings = objectTemplate->getPartBindings();
    IObject* level = this;
    for (int depth = 0; level != nullptr; ++depth) {
        int index = 0;
        for (IObject* object = level; object != nullptr; object = nextSiblingOf(object), ++index) {
            handSkeletonTo(object);
            // Every object reached gets the skeleton, but only the direct children, at depth 1,
            // can be tied to bones. The index restarts at each level and is compared with the
            // binding's childIndex.
            if (depth != 1) continue;
            for (const AnimatedBundleTemplate::PartBinding& binding : bindings) {
                if (binding.childIndex != index) continue;
                // One binding per child: a second one with the same childIndex is not used and
                // shows up in the count check below.
                mSkeletonParts.push_back({object, binding.boneIndex});
                break;
            }
        }
        level = firstChildOf(level);
    }
    // Bindings for children 0 and 2 on a bundle with two children find only child 0, which reports
    // 1 != 2; the parts that were found stay tied.
    if (mSkeletonParts.size() != bindings.size())
        streamError() << "animatedBundle() bindToSkeleton, all parts not found. sz=" << mSkeletonParts.size()
                      << " != " << bindings.size();
    // Inverse kinematics works on the occupant's skeleton, so the visual update is needed even
    // when this bundle has no skeleton itself.
    if (!objectTemplate->getIkEntries().empty()) updateFlags(OFHasVisualUpdate, 0);
    // Comes last because it can run a whole visual update at once, which needs the skeleton and
    // the tied parts in place.
    if (!objectTemplate->getAnimationState().empty()) setAnimationState(objectTemplate->getAnimationState());
}

AnimatedBundle::~AnimatedBundle() { delete mSkeleton; }

void AnimatedBundle::handSkeletonTo(IObject* object) const {
    // Also runs without a skeleton, and the mesh is then given null.
    if (geom::IAnimatedMesh* mesh = animatedMeshOf(object)) mesh->setSkeleton(mSkeleton);
}

IBase* AnimatedBundle::queryInterface(uint32_t iid) const {
    // Cast to the interface asked for, since setAnimationState casts the returned pointer straight
    // back to IAnimatedBundle.
    if (iid == IID_IAnimatedBundle) return static_cast<IAnimatedBundle*>(const_cast<AnimatedBundle*>(this));
    return Bundle::queryInterface(iid);
}

const AnimatedBundleTemplate* AnimatedBundle::getAnimatedBundleTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const AnimatedBundleTemplate*>(t->queryImplementation(CID_AnimatedBundleTemplate))
                        : nullptr;
}

// ---- The IAnimatedBundle operations -----------------------------------------------------------------

void AnimatedBundle::setRelativeBoneTransform(int bone, const Mat4& transform) {
    if (mSkeleton == nullptr || bone < 0 || bone >= mSkeleton->getBoneCount()) return;
    mSkeleton->getBone(bone).localMatrix = transform;
}

void AnimatedBundle::setPostAbsoluteBoneTransform(int bone, const Mat4& transform) {
    if (mSkeleton != nullptr) mSkeleton->setPostAbsoluteBoneTransform(bone, transform);
}

void AnimatedBundle::setAnimationState(const std::string& name) {
    const anim::AnimationStateMachine* machine = anim::AnimationStateMachine::getActiveAnimationStateMachine();
    if (machine == nullptr) return;
    const int state = machine->findState(name, true);
    // An unknown name, like a missing state machine, leaves the current state as it is.
    if (state < 0) return;
    static_cast<IAnimatedBundle*>(this)->setAnimationState(state);
}

void AnimatedBundle::setAnimationState(int state) {
    const AnimatedBundleTemplate* t = getAnimatedBundleTemplate();
    // Here the first grandchild carries the animation: the state is passed on to it and this
    // bundle makes no instance of its own. The template class is checked first, so any other kind
    // of object is left alone.
    if (t != nullptr && t->getUseSkeletonPartAsMain()) {
        IObject* grandchild = firstChildOf(firstChildOf(this));
        if (templateClassOf(grandchild) != CID_AnimatedBundleTemplate) return;
        if (auto* animated = static_cast<IAnimatedBundle*>(grandchild->queryInterface(IID_IAnimatedBundle)))
            animated->setAnimationState(state);
        return;
    }
    // The instance is made on the first state set; until then updateStates and updateAnimation
    // skip the state machine.
    if (mInstance == nullptr) {
        mInstance = std::make_unique<anim::AnimationStateMachineInstance>();
        updateFlags(OFHasVisualUpdate, 0);
    }
    // An update with zero time applies the new state at once instead of waiting for the next
    // visual update.
    if (mInstance->setCurrentState(state)) handleVisualUpdate(0.0f, 0.0f);
}

void AnimatedBundle::setGeometry(const std::string& name) {
    if (name.empty()) {
        // An empty name only disables the object; the geometry it had is not touched, and a later
        // name enables it again.
        updateFlags(OFIsDisabled, 0);
        return;
    }
    updateFlags(0, OFIsDisabled);
    world::setGeometry(this, name);
    // The replaced mesh took the skeleton link with it, so the new one has to be given the
    // skeleton after the change.
    handSkeletonTo(this);
}

// ---- Visual update ------------------------------------------------------------------------------

void AnimatedBundle::handleVisualUpdate(float frameTime, float cameraDistance) {
    updateStates(frameTime);
    if (IObject* grandchild = firstChildOf(firstChildOf(this))) {
        // This bundle updates the grandchild itself, so the grandchild's own flag is taken away.
        // It is tested every time because setting a state on the grandchild can raise it again.
        if ((grandchild->getFlags() & OFHasVisualUpdate) != 0) grandchild->updateFlags(0, OFHasVisualUpdate);
        grandchild->handleVisualUpdate(frameTime, cameraDistance);
    }
    // Runs before updateAnimation, so the targets come from where the tied parts stood before this
    // update places them.
    updateIk();
    updateAnimation();
}

void AnimatedBundle::updateStates(float frameTime) {
    if (mInstance == nullptr) return;
    mInstance->checkTransitions();
    const IObjectTemplate* own = getTemplate();
    if (!mInstance->updateState(frameTime, 0, own != nullptr ? own->getName() : std::string())) return;
    // A state that resets the skeleton: every bone back to the template's pose. The template's
    // skeleton may have been replaced since this copy was made: only the bones both have.
    const AnimatedBundleTemplate* t = getAnimatedBundleTemplate();
    const anim::Skeleton* pose = t != nullptr ? t->getSkeleton() : nullptr;
    if (mSkeleton == nullptr || pose == nullptr) return;
    // With 12 bones here and 10 in the template, bones 0 to 9 are reset and 10 and 11 keep their
    // matrices.
    const int bones = std::min(mSkeleton->getBoneCount(), pose->getBoneCount());
    for (int bone = 0; bone < bones; ++bone) mSkeleton->getBone(bone).localMatrix = pose->getBone(bone).localMatrix;
}

void AnimatedBundle::updateAnimation() {
    const AnimatedBundleTemplate* t = getAnimatedBundleTemplate();
    if (t == nullptr) return;
    scrollTexture(*t);
    if (mSkeleton == nullptr) return;
    if (mInstance != nullptr) mInstance->updateAnimations(*mSkeleton, 0, -1);
    // After the animations, so a bone taken from a child's position replaces what the animation
    // wrote for it.
    placeBonesOnParts(*t);
    if (t->getUseSkeletonPartAsMain()) {
        // Bones 0 and 1 place the object; a skeleton without both leaves it where it is.
        if (mSkeleton->getBoneCount() >= 2) {
            Mat4 bones;
            // With row vectors the left matrix acts first: bone 1 is applied within bone 0, and
            // the half turn goes before both.
            affineProduct(mSkeleton->getBone(1).localMatrix, mSkeleton->getBone(0).localMatrix, bones);
            Mat4 placement;
            affineProduct(boneToPart(), bones, placement);
            setRelativeTransformation(placement);
            updateComponents();
        }
    } else {
        mSkeleton->transform(nullptr, -1);
    }
    for (const SkeletonPart& part : mSkeletonParts) {
        // The part must be visible and not disabled; with both flags set the masked value differs
        // from OFIsVisible and the part is skipped.
        if ((part.child->getFlags() & (OFIsVisible | OFIsDisabled)) != OFIsVisible) continue;
        if (part.bone < 0 || part.bone >= mSkeleton->getBoneCount()) continue;
        Mat4 placed;
        affineProduct(boneToPart(), mSkeleton->getBone(part.bone).localMatrix, placed);
        // The half turn on both sides carries the bone into the part's axes: a bone at (1, 2, 3)
        // places the part at (-1, 2, -3), and an unturned bone leaves the part unturned. The
        // result overwrites an operand, so affineProduct has to allow that.
        affineProduct(placed, boneToPart(), placed);
        part.child->setRelativeTransformation(placed);
        part.child->updateComponents();
    }
}

void AnimatedBundle::scrollTexture(const AnimatedBundleTemplate& objectTemplate) {
    const Vec2& speed = objectTemplate.getAnimatedTextureSpeed();
    if ((speed.x == 0.0f && speed.y == 0.0f) || getParent() == nullptr) return;
    // Stays 0 unless the parent's physics belongs to an engine; the texture then keeps the offset
    // it has reached.
    float factor = 0.0f;
    IPhysicsNode* node = getParent()->getPhysicsNode();
    if (node != nullptr && templateClassOf(node->getCompositeObject()) == CID_EngineTemplate) {
        if (auto* engine = dynamic_cast<IEngineFeedback*>(node))
            factor = engine->getCurrentRatio() * engine->getCurrentDifferentialRPM(getRelativePosition().x);
    }
    // The offset adds up over the updates: a ratio of 0.5 and an RPM of 4 give the factor 2, so a
    // speed of 0.1 moves it by 0.2.
    mTextureTransform[12] += factor * speed.x;
    mTextureTransform[13] += factor * speed.y;
    if (geom::IAnimatedMesh* mesh = animatedMeshOf(this)) mesh->setTextureTransform(mTextureTransform);
}

void AnimatedBundle::placeBonesOnParts(const AnimatedBundleTemplate& objectTemplate) {
    const std::vector<AnimatedBundleTemplate::BoneEntry>& entries = objectTemplate.getBoneEntries();
    const int bones = mSkeleton->getBoneCount();
    // Entry j supplies bone j, so nothing is placed unless there is exactly one entry per bone.
    if (bones == 0 || bones != static_cast<int>(entries.size())) return;
    size_t j = 0;
    int i = 0;
    for (IObject* child = firstChildOf(this); child != nullptr && j < entries.size();
         child = nextSiblingOf(child), ++i) {
        // The children are walked once, so entries must be in rising childIndex order. Entries 0,
        // 2, 3 fill bones 0, 1, 2; with 2, 0 the second entry is never met and the report reads
        // 1!=2.
        if (entries[j].childIndex != i) continue;
        Mat4 m = child->getRelativeTransformation();
        // Only the child's position goes to the bone: its rotation rows are replaced by the
        // identity.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) m(row, column) = row == column ? 1.0f : 0.0f;
        mSkeleton->getBone(static_cast<int>(j)).localMatrix = m;
        ++j;
    }
    if (j < entries.size()) streamError() << "updateAnimations:" << j << "!=" << entries.size();
}

// ---- Inverse kinematics -----------------------------------------------------------------------

void AnimatedBundle::updateIk() {
    const AnimatedBundleTemplate* t = getAnimatedBundleTemplate();
    if (t == nullptr || t->getIkEntries().empty()) return;
    IPlayerControlObject* vehicle = findPlayerControlObject(this);
    // Without an occupying player there is no skeleton to bend; the occupant must also be a
    // soldier.
    if (vehicle == nullptr || vehicle->getOccupingPlayer() == nullptr) return;
    IObject* occupant = vehicle->getOccupingObject();
    if (templateClassOf(occupant) != CID_QVSoldierTemplate) return;
    auto* soldier = dynamic_cast<QVSoldier*>(occupant);
    anim::Skeleton* skeleton = soldier != nullptr ? soldier->getSkeleton() : nullptr;
    if (skeleton == nullptr) return;

    Mat4 soldierInverse;
    rigidInverse(occupant->getAbsoluteTransformation(), soldierInverse);
    for (AnimatedBundleTemplate::IkEntry& entry : t->getIkEntries()) {
        // In boneIndex -1 means not looked up yet and -2 means not found. The entries belong to
        // the template, so a result holds for all bundles that share it, and a missing bone is
        // warned about once.
        if (entry.boneIndex == -2) continue;
        if (entry.boneIndex == -1) {
            entry.boneIndex = skeleton->getBoneIndex(entry.boneNameIndex);
            if (entry.boneIndex == -1) {
                streamWarning() << "addSkeletonIK, bone not found: \""
                                << anim::BoneManager::getInstance().getBoneName(entry.boneNameIndex) << '"';
                entry.boneIndex = -2;
                continue;
            }
        }
        // The index was resolved in the first occupant's skeleton; a smaller one lacks the bone.
        if (entry.boneIndex >= skeleton->getBoneCount()) continue;
        // A negative childIndex stands for the bundle itself.
        const IObject* part = entry.childIndex < 0 ? this : childAt(this, entry.childIndex);
        if (part == nullptr) continue;
        const Mat4& partTransform = part->getAbsoluteTransformation();
        // The point goes from the part's space to the world and then into the soldier's space,
        // where the target is given to applyIk.
        const Vec3 target = placePoint(placePoint(entry.position, partTransform), soldierInverse);
        Mat4 relative;
        affineProduct(partTransform, soldierInverse, relative);
        Mat4 orientation;
        // The orientation takes the same route as the point, so both describe one target in the
        // soldier's space.
        affineProduct(entry.orientation, relative, orientation);
        skeleton->applyIk(entry.boneIndex, target, orientation);
    }
}

}  // namespace vosk::zarn::world
