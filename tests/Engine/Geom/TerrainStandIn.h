#pragma once
// The parts of the terrain interface that a stand-in terrain of a test does not model: no
// reference counting (the test owns it), no light, shadows or drawing, a water surface that is
// not set from outside. A stand-in adds the heights, materials, slopes and water it describes.
#include <vector>

#include "Engine/Geom/TerrainBase.h"

namespace korrin_test {

class TerrainStandIn : public vosk::zarn::geom::ITerrain {
public:
    using Vec3 = vosk::zarn::Vec3;

    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::zarn::geom::IID_ITerrain ? const_cast<TerrainStandIn*>(this) : nullptr;
    }
    void setDebugRLEenabled(bool) override {}
    bool getDebugRLEenabled() override { return false; }
    void setShadowAmbient(Vec3&) override {}
    Vec3& getShadowAmbient() override { return mScratch; }
    void setShadowBorderFadeTime(float) override {}
    float getShadowBorderFadeTime() override { return 0.0f; }
    void setShadowSamplingCullY(float) override {}
    float getShadowSamplingCullY() override { return 0.0f; }
    void* getWaterPatches() override { return nullptr; }
    void setShadowStaticObjectsCullBox(Vec3&) override {}
    Vec3& getShadowStaticObjectsCullBox() override { return mScratch; }
    float getIntensity(Vec3&) override { return 1.0f; }
    float getAltitude(const vosk::zarn::Pos3& p) const override { return p.y - getHeight(p.x, p.z); }
    void getNormal(float, float, Vec3& normal) const override { normal = Vec3(0.0f, 1.0f, 0.0f); }
    float getHeightAndNormal(float x, float z, Vec3& normal) const override {
        getNormal(x, z, normal);
        return getHeight(x, z);
    }
    void setWaterLevel(float) override {}
    bool getWaterVisible() override { return true; }
    float getXZScale() const override { return 1.0f; }
    void setLightVector(const Vec3&) override {}
    void getShadowCells(vosk::zarn::rend::IRenderView*, vosk::zarn::rend::IRenderView*,
                        std::vector<unsigned>&) override {}
    void drawShadowCells(const std::vector<unsigned>&, vosk::zarn::rend::IRenderView*,
                         vosk::zarn::geom::IRenderContext*) override {}
    void drawLowestLod(vosk::zarn::rend::IRenderView*, vosk::zarn::geom::IRenderContext*, unsigned) override {}
    void drawWater(vosk::zarn::rend::IRenderView*, vosk::zarn::geom::IRenderContext*) override {}

protected:
    ~TerrainStandIn() = default;

private:
    Vec3 mScratch{0.0f, 0.0f, 0.0f};
};

}  // namespace korrin_test
