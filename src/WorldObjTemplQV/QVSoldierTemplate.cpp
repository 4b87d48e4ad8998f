/*
 * Holds what soldiers of one kind share: the skeleton, the parts bound to it, the camera place for
 * each pose, and names resolved to numbers. The setters fill it from script, and those that
 * concern a part act on the child template added last, so they must follow its adding. The
 * skeleton has to be created before bones are bound or given collision sizes. init then looks up
 * bones, special templates and animation states, and the soldiers use the numbers in place of
 * names. A number of -1 stands for a name that was not resolved.
 */
#include "WorldObjTemplQV/QVSoldierTemplate.h"

#include <algorithm>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "WorldObjTemplQV/BoneNames.h"
#include "WorldObjTemplQV/QVSoldier.h"

namespace vosk::zarn::world {

// The position of a name is its State number, so the table and the enum must change together. Two
// runs are also reached by adding an offset: the four shakes from BigExplosion on, in the order of
// the shake triggers, and the twenty deaths from Lb_DieLie to Ub_DieByVehicle, in the order
// playDeath numbers them. A name put inside either run would shift the rest.
const char* const QVSoldierTemplate::kStateNames[StateCount] = {"Lb_ExplosionForward",
                                                                "Lb_ExplosionBackward",
                                                                "Lb_ParachuteFall",
                                                                "Ub_ParachuteFall",
                                                                "Lb_StrafeLeft",
                                                                "Lb_StrafeRight",
                                                                "Lb_SitInVehicle",
                                                                "Ub_SitInVehicle",
                                                                "Lb_StandInVehicle",
                                                                "StopClimbing",
                                                                "Lb_ClimbLadderExit",
                                                                "Lb_ClimbLadderEnd1",
                                                                "BigExplosion",
                                                                "FireMachineGunShake",
                                                                "HitShake",
                                                                "DieShake",
                                                                "Ub_HitLie",
                                                                "Lb_HitChestCrouch",
                                                                "Lb_HitBackCrouch",
                                                                "Ub_HitChestCrouch",
                                                                "Ub_HitBackCrouch",
                                                                "Lb_HitChestStand",
                                                                "Lb_HitBackStand",
                                                                "Ub_HitChestStand",
                                                                "Ub_HitBackStand",
                                                                "Lb_DieLie",
                                                                "Ub_DieLie",
                                                                "Lb_DieChestCrouch",
                                                                "Lb_DieBackCrouch",
                                                                "Ub_DieChestCrouch",
                                                                "Ub_DieBackCrouch",
                                                                "Lb_DieChestStand",
                                                                "Lb_DieBackStand",
                                                                "Ub_DieChestStand",
                                                                "Ub_DieBackStand",
                                                                "Lb_ParachuteDie",
                                                                "Ub_ParachuteDie",
                                                                "Lb_DieSwim",
                                                                "Ub_DieSwim",
                                                                "Lb_DieSlow",
                                                                "Ub_DieSlow",
                                                                "Lb_DieHead",
                                                                "Ub_DieHead",
                                                                "Lb_DieByVehicle",
                                                                "Ub_DieByVehicle",
                                                                "Ub_Crouch",
                                                                "Ub_StandAim",
                                                                "Ub_Lie"};

// Indexed by the same numbers as mSpecialTemplateIds, so init can store each id at the place of
// its name.
const char* const QVSoldierTemplate::kSpecialTemplateNames[SpecialTemplateCount] = {
    "ExpPackProjectile", "ExpPack", "Detonator", "MedPack", "RepairPack", "LandmineProjectile"};

// Every state starts as unresolved. A soldier's test for being in such a state is then false,
// instead of matching state 0 by accident.
QVSoldierTemplate::QVSoldierTemplate() { std::fill(std::begin(mStates), std::end(mStates), -1); }

// The template owns its skeleton, which createSkeleton replaces.
QVSoldierTemplate::~QVSoldierTemplate() { delete mSkeleton; }

IBase* QVSoldierTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<QVSoldierTemplate>(iid, outer); }

IBase* QVSoldierTemplate::queryInterface(uint32_t iid) const {
    // The method is const but hands out an interface that can change the template, hence the
    // const_cast.
    if (iid == IID_IItemContainerTemplate)
        return static_cast<IItemContainerTemplate*>(const_cast<QVSoldierTemplate*>(this));
    return BundleTemplate::queryInterface(iid);
}

// The void pointer is exactly a QVSoldierTemplate pointer for this class id, which is what allows
// of to cast it straight back.
void* QVSoldierTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_QVSoldierTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* QVSoldierTemplate::createObject() const {
    QVSoldier* soldier = new QVSoldier(this);
    // The cast names Bundle as the way from the soldier to IObject, so the pointer returned is
    // that base's.
    return soldier != nullptr ? static_cast<IObject*>(static_cast<Bundle*>(soldier)) : nullptr;
}

// Gives null for a null object, for one without a template and for a template of another class, so
// a caller can use it to ask whether an object is a soldier.
const QVSoldierTemplate* QVSoldierTemplate::of(const IObject* object) {
    IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? static_cast<const QVSoldierTemplate*>(t->queryImplementation(CID_QVSoldierTemplate))
                        : nullptr;
}

void QVSoldierTemplate::init() {
    // A found ExpPackProjectile marks the work as done. As long as that template does not exist,
    // each call looks everything up again, so templates created later are still picked up.
    if (mSpecialTemplateIds[ExpPackProjectile] != -1) return;
    static const char* const kBoneNames[BoneCount] = {"Bip01 Spine", "Bip01 Head", "Bip01 R Hand"};
    // The spine's message names the bone above it, as the game's own lines always have.
    static const char* const kBoneMessages[BoneCount] = {"Bip01 Spine1 not found", "Bip01 Head not found",
                                                         "Bip01 R Hand not found"};
    for (int bone = 0; bone < BoneCount; ++bone) {
        // Without a skeleton all three bones become -1 and are reported as not found.
        mBones[bone] = mSkeleton != nullptr ? boneIndexOf(*mSkeleton, kBoneNames[bone]) : -1;
        if (mBones[bone] == -1) streamError() << kBoneMessages[bone];
    }
    for (int which = 0; which < SpecialTemplateCount; ++which) {
        const IObjectTemplate* t = objectTemplateManager != nullptr
                                       ? objectTemplateManager->getTemplate(kSpecialTemplateNames[which])
                                       : nullptr;
        // A missing template is not reported and its id stays as it was.
        if (t != nullptr) mSpecialTemplateIds[which] = static_cast<int>(t->getId());
    }
    const anim::AnimationStateMachine* machine = anim::AnimationStateMachine::getActiveAnimationStateMachine();
    // Without an active state machine the states keep their values, -1 at first, and no missing
    // death is reported.
    if (machine == nullptr) return;
    for (int state = 0; state < StateCount; ++state) mStates[state] = machine->findState(kStateNames[state], true);
    // Only missing deaths are reported; any other missing state just stays -1. The number shown
    // counts from the first death, so nr:16 is Lb_DieHead.
    for (int die = 0; die < kDieStates; ++die)
        if (mStates[FirstDieState + die] == -1) streamError() << "die state not found nr:" << die;
}

void QVSoldierTemplate::createSkeleton(const std::string& fileName) {
    // A refused path leaves the present skeleton in place.
    if (!io::checkRemotePath("ObjectTemplate.createSkeleton", fileName)) return;
    // Bone numbers taken from the old skeleton, such as those in mBindings, are not looked up
    // again, so the skeleton has to come first in the script.
    delete mSkeleton;
    mSkeleton = loadTemplateSkeleton(fileName);
}

void QVSoldierTemplate::bindToSkeletonPart(const std::string& boneName, int boneCount) {
    const int bone = boundBoneIndex(mSkeleton, boneName);
    if (bone == -1) return;
    // A soldier drives the bound part's bones 0 to count - 1 from this bone on: they must all be
    // bones of the skeleton.
    if (boneCount < 0 || boneCount > mSkeleton->getBoneCount() - bone) {
        streamWarning() << "ObjectTemplate.bindToSkeletonPart: bone count " << boneCount << " refused, \"" << boneName
                        << "\" is bone " << bone << " of " << mSkeleton->getBoneCount();
        return;
    }
    // The part is stored by its place among the child templates, which for the one added last is
    // the number of templates less one.
    mBindings.push_back({getNoTemplates() - 1, bone, boneCount});
}

void QVSoldierTemplate::setSkeletonCollisionBone(const std::string& boneName, float radius, float extension,
                                                 int partNumber) {
    if (mSkeleton == nullptr) {
        streamWarning() << "Not skeleton found";
        return;
    }
    // The skeleton is given the bone manager's index for the name here, not a position in its own
    // bone list as in bindToSkeletonPart.
    const int16_t nameIndex = anim::BoneManager::getInstance().getBoneNameIndex(boneNameFromScript(boneName));
    mSkeleton->setSkeletonCollisionBone(nameIndex, radius, extension, partNumber);
}

// Finds the settings of the child template added last, or warns and gives null when there is none.
// The pointer is for immediate use, since a later call may grow the list and move its entries.
SoldierPartInfo* QVSoldierTemplate::getActivePartInfo() {
    const int index = getNoTemplates() - 1;
    if (index < 0) {
        streamWarning() << "no templates added yet";
        return nullptr;
    }
    // The list grows only when a part is given a setting. With three templates and an empty list
    // it is resized to 3 and entry 2 is returned, while the parts skipped keep default values.
    if (static_cast<int>(mPartInfos.size()) <= index) mPartInfos.resize(static_cast<size_t>(index) + 1);
    return &mPartInfos[static_cast<size_t>(index)];
}

void QVSoldierTemplate::setIsFirstPersonPart(int firstPerson) {
    // Without a child template nothing is set; the warning has already been given by
    // getActivePartInfo.
    if (SoldierPartInfo* info = getActivePartInfo()) info->firstPerson = firstPerson;
}

void QVSoldierTemplate::setLodValue(float value) {
    if (SoldierPartInfo* info = getActivePartInfo()) info->lodValue = value;
}

void QVSoldierTemplate::setAnimationState(int index, const std::string& stateName) {
    const anim::AnimationStateMachine* machine = anim::AnimationStateMachine::getActiveAnimationStateMachine();
    if (machine == nullptr) return;
    // The name is resolved at once, not in init, so the state machine must be active and know the
    // state when the script calls this.
    const int state = machine->findState(stateName, true);
    if (state == -1) {
        streamError() << "default init state not found: " << stateName;
        return;
    }
    // Index 0 is the lower body and 1 the upper, as in the soldier's own setAnimationState. Any
    // other index is ignored without a message.
    if (index == 0 || index == 1) mDefaultStates[index] = state;
}

void QVSoldierTemplate::setPoseCameraPos(int pose, const Vec3& position) {
    // The pose comes from script and is used as an array index, so one outside the range is
    // refused before the write.
    if (pose < 0 || pose >= kPoses) {
        streamWarning() << "ObjectTemplate.setPoseCameraPos: pose " << pose << " refused, the poses are 0 to "
                        << kPoses - 1;
        return;
    }
    mPoseCameraPos[pose] = position;
}

const Vec3& QVSoldierTemplate::getPoseCameraPosition(int pose) const {
    // Reading is more lenient than setting: a pose out of range gives the place for pose 0, so the
    // camera aim in each step has a position to move to.
    return mPoseCameraPos[pose >= 0 && pose < kPoses ? pose : 0];
}

}  // namespace vosk::zarn::world
