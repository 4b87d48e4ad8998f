#pragma once
// Animated bundle templates: bundle templates whose objects own a copy of the template's skeleton.
// Besides the child list they hold the skeleton with its file name, the bindings of children to
// bones, the children that drive bones (use-as-bone entries), the inverse-kinematics targets a
// vehicle's occupant reaches for, the state new objects start in and the texture scroll speed.
// They write skeleton and skin files from their use-as-bone entries. The base of the firearm and
// control point templates, which answer its class id too.
//
// Commands that make an entry (useAsBone, bindToSkeletonPart, addSkeletonIK) give it the child
// added last (getNoTemplates() - 1, -1 before any): a child's addTemplate line comes first.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"

namespace vosk::anim {
class Skeleton;
}

namespace vosk::zarn::world {

inline constexpr uint32_t CID_AnimatedBundleTemplate = 38044;

class AnimatedBundleTemplate
    : public GameTemplateKind<AnimatedBundleTemplate, BundleTemplate, CID_AnimatedBundleTemplate> {
public:
    // A target of the occupant's skeleton. The bone index is -1 until an object resolves the name
    // in an occupant's skeleton and -2 once that failed; every object of the template shares it.
    struct IkEntry {
        int16_t boneNameIndex = -1;
        int childIndex = -1;
        int boneIndex = -1;
        Vec3 position{0.0f, 0.0f, 0.0f};  // in the space of the target part
        Mat4 orientation = Mat4::getIdentity();
    };
    // A child that drives a bone, and where that bone sits for the skin builder.
    struct BoneEntry {
        int childIndex = -1;
        int unused = -1;
        Vec3 position{0.0f, 0.0f, 0.0f};
        Vec3 originOffset{0.0f, 0.0f, 0.0f};
    };
    // A child that follows a bone of the object's skeleton.
    struct PartBinding {
        int childIndex = -1;
        int boneIndex = -1;
    };

    AnimatedBundleTemplate() = default;
    ~AnimatedBundleTemplate() override;

    // A new animated bundle with its children; null after "mem err".
    IObject* createObject() const override;
    // The simple object template's lines, the skeleton and texture speed lines, then the children
    // between two separator lines, each followed by its use-as-bone entries.
    bool makeScript(io::IStream* stream) override;

    // Loads the skeleton file in place of the skeleton held so far; the name is kept even when the
    // file cannot be loaded (the template is then without skeleton).
    void createSkeleton(const std::string& fileName);
    void bindToSkeletonPart(const std::string& boneName);
    void useSkeletonPartAsMain(const std::string&) { mUseSkeletonPartAsMain = true; }
    void useAsBone(const Vec3& position);
    // The origin offset of the last use-as-bone entry; nothing without one.
    void setBoneOriginOffset(const Vec3& offset);
    // Adds the target, or replaces position and orientation of the entry of the same bone name.
    // The rotation is yaw, pitch and roll in degrees.
    void addSkeletonIK(const std::string& boneName, const Vec3& position, const Vec3& rotation);
    // A skeleton file of one bone per use-as-bone entry, placed as its child. More than 32767
    // entries, which the file's 16-bit bone numbers cannot hold, are refused with a warning.
    void buildSkeleton(const std::string& fileName);
    // A skin file binding each vertex of the named animated mesh to the first use-as-bone entry
    // nearer than the check-bone distance; refused like buildSkeleton for more than 32767 entries.
    void buildSkin(const std::string& meshTemplate, const std::string& fileName);

    void setCheckBoneDistance(float distance) { mCheckBoneDistance = distance; }
    float getCheckBoneDistance() const { return mCheckBoneDistance; }
    void setAnimatedTextureSpeed(const Vec2& speed) { mAnimatedTextureSpeed = speed; }
    const Vec2& getAnimatedTextureSpeed() const { return mAnimatedTextureSpeed; }
    void setAnimationState(const std::string& name) { mAnimationState = name; }
    const std::string& getAnimationState() const { return mAnimationState; }

    const anim::Skeleton* getSkeleton() const { return mSkeleton; }
    const std::string& getSkeletonFileName() const { return mSkeletonFileName; }
    const std::vector<PartBinding>& getPartBindings() const { return mPartBindings; }
    const std::vector<BoneEntry>& getBoneEntries() const { return mBoneEntries; }
    // Objects write the resolved bone indexes into the shared entries.
    std::vector<IkEntry>& getIkEntries() const { return mIkEntries; }
    bool getUseSkeletonPartAsMain() const { return mUseSkeletonPartAsMain; }

private:
    mutable std::vector<IkEntry> mIkEntries;
    std::string mAnimationState;
    std::vector<BoneEntry> mBoneEntries;
    float mCheckBoneDistance = 0.5f;
    Vec2 mAnimatedTextureSpeed{0.0f, 0.0f};
    anim::Skeleton* mSkeleton = nullptr;
    std::vector<PartBinding> mPartBindings;
    std::string mSkeletonFileName;
    bool mUseSkeletonPartAsMain = false;
};

}  // namespace vosk::zarn::world
