#pragma once
// Springs: suspension points such as wheels. The spring's node measures how far the part is from
// its rest place under its parent and pushes the vehicle's root back with a damped spring force;
// the spring object switches its ground effects by the material it touches and reacts to being
// occupied and destroyed.
#include <cstdint>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplVehicle/SpringTemplate.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

namespace vosk::zarn::world {

class SpringTemplate final : public BundleTemplate {
public:
    // Joins collision group 8.
    SpringTemplate();
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_SpringTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    void setPhysicsNodeComponent(ICompositeObject* object) const override;
    void removePhysicsNodeComponent(ICompositeObject* object) const override;
    // The bundle template's lines, then the spring's.
    bool makeScript(io::IStream* stream) override;

    void setPositionalFixation(const Vec3& v) { mPositionalFixation = v; }
    const Vec3& getPositionalFixation() const { return mPositionalFixation; }
    void setAxisFixation(const Vec3& v) { mAxisFixation = v; }
    const Vec3& getAxisFixation() const { return mAxisFixation; }
    void setDamping(float v) { mDamping = v; }
    float getDamping() const { return mDamping; }
    void setStrength(float v) { mStrength = v; }
    float getStrength() const { return mStrength; }

private:
    Vec3 mPositionalFixation{0.0f, 0.0f, 0.0f};
    Vec3 mAxisFixation{0.0f, 1.0f, 0.0f};
    float mDamping = 0.5f;
    float mStrength = 1.0f;
};

class PhysicsSpring final : public PhysicsNode, public ISpringFeedback {
public:
    // Not fixed to its parent: forces given to it stay its own.
    PhysicsSpring(const SpringTemplate* objectTemplate, ICompositeObject* spring);
    void updatePhysics(float dt) override;
    ISpringFeedback* getSpringFeedback() override { return this; }

    void setRelationToParentPosition(const Vec3& v) { mRelationToParentPosition = v; }
    const Vec3& getRelationToParentPosition() const { return mRelationToParentPosition; }
    const Vec3& getDisplacement() const { return mDisplacement; }
    void setDisplacement(const Vec3& v) { mDisplacement = v; }
    void feedbackLoop(float feedback) override { mFeedback = feedback; }
    float getFeedback() const { return mFeedback; }
    float getDamping() const { return mDamping; }
    float getStrength() const { return mStrength; }
    // Destruction weakens the spring.
    void weaken(float factor) {
        mDamping *= factor;
        mStrength *= factor;
    }

private:
    Vec3 mRelationToParentPosition{0.0f, 0.0f, 0.0f};
    Vec3 mDisplacement{0.0f, 0.0f, 0.0f};
    float mDamping;
    float mStrength;
    float mFeedback = 0.0f;
};

class Spring final : public Bundle {
public:
    explicit Spring(const SpringTemplate* objectTemplate);

    // The simple object's initialisation; then the node learns the rest place and the effect
    // children are stopped.
    void init() override;
    void handleUpdate(float dt, unsigned int updateMask) override;
    bool handleCollision(IObject* other, const Vec3& speed, const Vec3& normal, const Vec3& relativePosition,
                         int ownMaterial, int otherMaterial) override;
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    void initNetworkableComp() override;

    bool getIsOccupied() const { return mIsOccupied; }
    int getCurrentEffectMaterial() const { return mCurrentEffectMaterial; }

protected:
    ~Spring() override = default;

private:
    bool mCollided = false;
    bool mIsOccupied = false;
    int mLastContactMaterial = -1;
    int mCurrentEffectMaterial = -1;
};

}  // namespace vosk::zarn::world
