/*
 * Keeps mesh drawing settings as plain members that setters overwrite and getters hand back
 * unchanged, next to a clock, a mesh register and a lightmap flag. Meshes enter through addMesh
 * and are read back through meshes(). The nested face has no state of its own beyond a reference:
 * it forwards reference counting, queries and file notices to the renderer that contains it.
 */
#pragma once
// The standard mesh renderer object. Besides its own interface it answers the file change
// listener with a second face of the same object; both faces share one reference count.
#include <string>
#include <vector>

#include "Engine/Geom/IStandardMeshRenderer.h"
#include "Engine/Io/FileChange.h"

namespace vosk::zarn::geom {

class StandardMeshRenderer : public IStandardMeshRenderer, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    StandardMeshRenderer();
    ~StandardMeshRenderer() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // The clock is the sum of the steps passed in, starting at 0: three calls with 0.5 give 1.5.
    void update(float dt) override { mTime += dt; }
    float getTime() override { return mTime; }
    void init() override {}
    void drawFov(bool) override {}
    void drawOpaque(bool) override {}
    void drawTransparent(bool) override {}
    void drawSilhouettes() override {}
    void addMesh(IStandardMesh* mesh) override;
    void removeMesh(IStandardMesh* mesh) override;
    void drawMesh(IStandardMesh*, rend::IRenderView*, IRenderContext*) override {}
    void drawAnimatedMesh(IStandardMesh*, rend::IRenderView*, IRenderContext*) override {}
    void beginSeperateDraw(rend::IRenderView*, bool) override {}
    void endSeperateDraw() override {}
    void setEnable(bool on) override { mEnable = on; }
    bool getEnable() override { return mEnable; }
    void setSwayEnable(bool on) override { mSwayEnable = on; }
    bool getSwayEnable() override { return mSwayEnable; }
    void setCollisionSwayEnable(bool on) override { mCollisionSwayEnable = on; }
    bool getCollisionSwayEnable() override { return mCollisionSwayEnable; }
    void setSwayLodDistance(float distance) override { mSwayLodDistance = distance; }
    float getSwayLodDistance() override { return mSwayLodDistance; }
    void setLodDistanceScale(float scale) override { mLodDistanceScale = scale; }
    float getLodDistanceScale() override { return mLodDistanceScale; }
    // Stored as given, without normalising, so a caller that wants unit length must pass it that
    // way.
    void setLightDirection(const Vec3& direction) override { mLightDirection = direction; }
    // Returns a reference to the member, so a later setLightDirection changes what its holder
    // sees; copy the value to keep it.
    const Vec3& getLightDirection() override { return mLightDirection; }
    void setLightColor(const Vec3& color) override { mLightColor = color; }
    const Vec3& getLightColor() override { return mLightColor; }
    void setShadowColor(const Vec3& color) override { mShadowColor = color; }
    const Vec3& getShadowColor() override { return mShadowColor; }
    void setFogRange(const Vec2& range) override { mFogRange = range; }
    const Vec2& getFogRange() override { return mFogRange; }
    void reloadLightmaps() override;
    // Sets the flag without visiting a mesh; unloadLightmaps depends on it to know there is
    // something to unload.
    void loadLightmaps() override { mLightmapsLoaded = true; }
    void unloadLightmaps() override;
    void loadLightmapPalette() override {}

    // Not an override, since the renderer itself does not derive from the listener interface; the
    // face calls it.
    void onFileChange(const std::string&, uint32_t) {}

    // The registered meshes, in the order they were added (the first of the six lists).
    const std::vector<IStandardMesh*>& meshes() const { return mMeshLists[0]; }
    bool lightmapsLoaded() const { return mLightmapsLoaded; }

private:
    // The listener face: its operations act on the whole renderer.
    class FileChangeFace : public io::IFileChangeListener {
    public:
        explicit FileChangeFace(StandardMeshRenderer& owner) : mOwner(owner) {}
        int32_t addRef() override { return mOwner.addRef(); }
        // May destroy the renderer, and this face with it, so neither may be used after the last
        // release.
        int32_t release() override { return mOwner.release(); }
        // Asking the face for IID_IBase gives the renderer's main pointer, not the face, so both
        // report one identity.
        IBase* queryInterface(uint32_t iid) const override { return mOwner.queryInterface(iid); }
        void onFileChange(const std::string& file, uint32_t flags) override { mOwner.onFileChange(file, flags); }

    private:
        StandardMeshRenderer& mOwner;
    };

    // Bound while the renderer is still being constructed, which works because the face's
    // constructor just stores the reference.
    FileChangeFace mFileChangeFace{*this};
    float mTime = 0.0f;
    std::vector<IStandardMesh*> mMeshLists[6];  // hold no references
    IBase* mHeld[3] = {};                       // counted references, released on destruction
    bool mEnable = true;
    bool mSwayEnable = true;
    bool mCollisionSwayEnable = true;
    float mSwayLodDistance = 40.0f;
    float mLodDistanceScale = 1.0f;
    Vec3 mLightDirection{0.0f, -1.0f, 0.0f};
    Vec3 mLightColor{1.0f, 1.0f, 1.0f};
    Vec3 mShadowColor{0.0f, 0.0f, 0.0f};
    Vec2 mFogRange{8000.0f, 10000.0f};
    // False at the start, so an unload before the first load touches no mesh.
    bool mLightmapsLoaded = false;
};

}  // namespace vosk::zarn::geom
