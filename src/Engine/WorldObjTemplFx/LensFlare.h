#pragma once
// Lens flares: the flares a bright light throws across the view, and the geometry that draws them.
// The server draws nothing; it keeps the settings and answers the geometry's interfaces.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"

namespace vosk::zarn::world {

class LensFlare {
public:
    // One flare along the line through the light and the middle of the view.
    struct Flare {
        std::string texture;
        float position = 0.0f;
        float size = 0.0f;
    };

    int getNumberOfFlares() const { return static_cast<int>(mFlares.size()); }
    int getTotalSprites() const { return mTotalSprites; }
    float getPositionFactor() const { return mPositionFactor; }
    float getRotationFactor() const { return mRotationFactor; }
    const std::list<Flare>& getFlares() const { return mFlares; }
    void setEnable(bool on) { mEnable = on; }
    bool getEnable() const { return mEnable; }

private:
    std::list<Flare> mFlares;
    int mTotalSprites = 0;
    float mPositionFactor = 0.0f;
    float mRotationFactor = 0.0f;
    bool mEnable = true;
};

// The geometry of a lens flare, answering IID_IBase, IID_IGeometry and IID_IRenderable.
class LensFlareGeom final : public geom::IGeometry, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void draw(rend::IRenderView*, geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(geom::IRenderContext*) override { return false; }
    geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    LocalBoundingBox& getBoundingBox() override { return mBoundingBox; }
    float getRadius() override { return 0.0f; }
    void setTransformation(const Mat4&) override {}
    // Flares have no intensity of their own.
    void setIntensity(float, float) override {}

    // The player whose view the flares are drawn for.
    void setActivePlayerIndex(unsigned index) { mActivePlayerIndex = index; }

private:
    LocalBoundingBox mBoundingBox{};
    [[maybe_unused]] unsigned mActivePlayerIndex = 0;
};

}  // namespace vosk::zarn::world
