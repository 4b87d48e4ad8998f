#pragma once
// Animated bundles: bundles that own a copy of their template's skeleton (AnimatedBundleTemplate).
// They hand it to the animated meshes of their tree, play states of the active animation state
// machine on it, keep bound children on bones and let use-as-bone children drive bones, may take
// their own placement from bones 0 and 1, place the inverse-kinematics targets of the soldier who
// occupies their vehicle onto their parts and scroll their mesh's texture with the vehicle's
// engine. All of it happens in the visual update; the rest is the bundle's.
//
// The base of firearms and control points: they inherit the IAnimatedBundle operations unchanged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "WorldObjTemplQV/AnimatedBundleTemplate.h"
#include "WorldObjTemplQV/IAnimatedBundle.h"

namespace vosk::anim {
class AnimationStateMachineInstance;
class Skeleton;
}  // namespace vosk::anim

namespace vosk::zarn::world {

class AnimatedBundle : public IAnimatedBundle, public Bundle {
public:
    // A child that follows a bone.
    struct SkeletonPart {
        IObject* child = nullptr;
        int bone = -1;
    };

    // The bundle with its children (made by the bundle), then the skeleton copy handed to the
    // animated meshes, the bound children and the template's start state.
    explicit AnimatedBundle(const AnimatedBundleTemplate* objectTemplate);

    int32_t addRef() override { return Bundle::addRef(); }
    int32_t release() override { return Bundle::release(); }
    // IID_IAnimatedBundle answers the IAnimatedBundle part; the rest is the bundle's.
    IBase* queryInterface(uint32_t iid) const override;

    // States, the grandchild this object drives, the occupant's IK, then the animation step.
    void handleVisualUpdate(float frameTime, float cameraDistance) override;
    void handleFrameUpdate(float) override {}

    void setRelativeBoneTransform(int bone, const Mat4& transform) override;
    void setPostAbsoluteBoneTransform(int bone, const Mat4& transform) override;
    void setAnimationState(const std::string& name) override;
    // With use-skeleton-part-as-main the state goes to the first grandchild when it is a plain
    // animated bundle; otherwise to this object's own instance, made on first use.
    void setAnimationState(int state) override;
    void setGeometry(const std::string& name) override;

    anim::Skeleton* getSkeleton() const { return mSkeleton; }
    anim::AnimationStateMachineInstance* getAnimationInstance() const { return mInstance.get(); }
    const std::vector<SkeletonPart>& getSkeletonParts() const { return mSkeletonParts; }
    const Mat4& getTextureTransform() const { return mTextureTransform; }
    // The template as an animated bundle template, or null.
    const AnimatedBundleTemplate* getAnimatedBundleTemplate() const;

    // The half turn about the up axis between a bone's frame and its part's: diag(-1, 1, -1, 1)
    // (x and z mirrored). It places rigid bound parts on their bones, the soldier's too.
    static const Mat4& boneToPart();

protected:
    ~AnimatedBundle() override;

private:
    // The state machine instance's rules and step; a state that resets the skeleton puts the
    // bones back in the template's pose.
    void updateStates(float frameTime);
    // Places the occupant's IK targets on this object's parts.
    void updateIk();
    void updateAnimation();
    // Texture scroll by the engine that drives the parent.
    void scrollTexture(const AnimatedBundleTemplate& objectTemplate);
    // Bones follow the use-as-bone children, strictly in entry order.
    void placeBonesOnParts(const AnimatedBundleTemplate& objectTemplate);
    void handSkeletonTo(IObject* object) const;

    std::unique_ptr<anim::AnimationStateMachineInstance> mInstance;
    anim::Skeleton* mSkeleton = nullptr;
    std::vector<SkeletonPart> mSkeletonParts;
    Mat4 mTextureTransform = Mat4::getIdentity();
};

}  // namespace vosk::zarn::world
