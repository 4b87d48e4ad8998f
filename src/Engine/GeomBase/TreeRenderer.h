#pragma once
// The tree renderer: the one object that knows every live tree and holds what all trees share
// (light direction, billboard tint, sway and billboard tuning, the running time the collision
// pushes use). It draws nothing on the server.
#include <string>
#include <vector>

#include "Engine/GeomBase/ITreeMesh.h"

namespace vosk::zarn::rend {
class IMemTexture2D;
class ITexture2D;
}  // namespace vosk::zarn::rend

namespace vosk::zarn::geom {

class TreeRenderer final : public ITreeRenderer, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // Prints the unfinished-operation line and marks the renderer initialised.
    void init() override;
    void draw(bool) override {}
    // A tree added twice is listed twice.
    void addTree(ITreeMesh* tree) override { mTrees.push_back(tree); }
    // Removes the first entry of the tree; an unlisted tree is reported on the error channel.
    void removeTree(ITreeMesh* tree) override;
    void drawTree(ITreeMesh*, rend::IRenderView*, IRenderContext*) override {}
    void update(float dt) override { mTime += dt; }
    float getTime() override { return mTime; }
    void setEnable(bool on) override { mEnable = on; }
    bool getEnable() override { return mEnable; }
    void setSpritesEnable(bool on) override { mSpritesEnable = on; }
    bool getSpritesEnable() override { return mSpritesEnable; }
    void setSwayEnable(bool on) override { mSwayEnable = on; }
    bool getSwayEnable() override { return mSwayEnable; }
    void setCollisionSwayEnable(bool on) override { mCollisionSwayEnable = on; }
    bool getCollisionSwayEnable() override { return mCollisionSwayEnable; }
    void setSwayLodDistance(float distance) override { mSwayLodDistance = distance; }
    float getSwayLodDistance() override { return mSwayLodDistance; }
    void setSwayFadeFactor(float factor) override { mSwayFadeFactor = factor; }
    float getSwayFadeFactor() override { return mSwayFadeFactor; }
    // Stores the direction and recomputes the light constants of every listed tree, in order.
    void setLightDirection(const Vec3& direction) override;
    const Vec3& getLightDirection() override { return mLightDirection; }
    void setBillboardPath(const std::string& path) override { mBillboardPath = path; }
    const std::string& getBillboardPath() override { return mBillboardPath; }
    void setBillboardDistanceScale(float scale) override { mBillboardDistanceScale = scale; }
    float getBillboardDistanceScale() override { return mBillboardDistanceScale; }
    void setBillboardFadeScale(float scale) override { mBillboardFadeScale = scale; }
    float getBillboardFadeScale() override { return mBillboardFadeScale; }
    void createBillboard(ITreeMeshTemplate*) override {}
    // Stores the scale and recomputes the billboard colour of every listed tree, in order.
    void setBillboardLightScale(const Vec3& scale) override;
    const Vec3& getBillboardLightScale() override { return mBillboardLightScale; }
    void setUseNewBillboardFadeFunc(bool on) override { mUseNewBillboardFadeFunc = on; }
    bool getUseNewBillboardFadeFunc() override { return mUseNewBillboardFadeFunc; }
    void setMipmapBias(float bias) override { mMipmapBias = bias; }
    float getMipmapBias() override { return mMipmapBias; }
    void setTextureLodBias(float bias) override { mTextureLodBias = bias; }
    float getTextureLodBias() override { return mTextureLodBias; }

    void drawBillboards(rend::IRenderView*) {}
    void flush() {}
    void copySlice(rend::IMemTexture2D*, rend::ITexture2D*, unsigned, unsigned) {}

    bool isInitialised() const { return mInitialised; }
    // The listed trees, in the order they were added.
    const std::vector<ITreeMesh*>& trees() const { return mTrees; }

private:
    std::string mBillboardPath;
    Vec3 mLightDirection{0.0f, -1.0f, 0.0f};
    std::vector<ITreeMesh*> mTrees;  // hold no references
    bool mInitialised = false;
    bool mEnable = true;
    bool mSpritesEnable = true;
    bool mSwayEnable = false;
    bool mCollisionSwayEnable = true;
    float mSwayLodDistance = 40.0f;
    float mSwayFadeFactor = 0.7f;
    float mBillboardDistanceScale = 1.0f;
    float mBillboardFadeScale = 0.5f;
    float mTime = 0.0f;
    Vec3 mBillboardLightScale{0.5f, 0.5f, 0.5f};
    bool mUseNewBillboardFadeFunc = true;
    float mMipmapBias = 0.0f;
    float mTextureLodBias = 1.9f;
};

// v turned about the y axis by the angle (radians, clamped to +-1000).
Vec3 rotateY(const Vec3& v, float angle);

}  // namespace vosk::zarn::geom
