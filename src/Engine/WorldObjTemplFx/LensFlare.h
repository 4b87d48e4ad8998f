#pragma once
// Lens flares: world objects that show their template's sprites as camera-facing quads, four
// vertices a sprite in a geometry of their own with an occlusion quad, and the database through
// which a renderer reaches every lens flare once a player view. The server builds no quads and
// draws nothing: its lens flares take their records, register and own their geometry.
#include <cstdint>
#include <list>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"

namespace vosk::zarn::world {

class LensFlareGeom;
class LensFlareTemplate;
struct Flare;

// One vertex of a sprite quad.
struct LensFlareVertex {
    Vec3 position{0.0f, 0.0f, 0.0f};
    uint32_t colour = 0;  // alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7
    Vec2 offset{0.0f, 0.0f};
    Vec2 rotation{0.0f, 0.0f};  // sine, then cosine
    Vec2 texCoord{0.0f, 0.0f};
};

// One corner of the occlusion quad.
struct OcclusionVertex {
    Vec3 position{0.0f, 0.0f, 0.0f};
    Vec2 offset{0.0f, 0.0f};
};

// The colour (0 to 255 a channel) packed as a vertex colour: each channel truncated toward zero and
// its low 8 bits taken.
uint32_t packFlareColour(const Vec4& colour);

class LensFlare final : public SimpleObject {
public:
    // Without records in the template the object has no sprites and no geometry, is not registered
    // and not updated. Otherwise it copies the enable and sun flags, joins the update list, takes
    // the records, makes its geometry and registers with gLensFlareDB.
    explicit LensFlare(const LensFlareTemplate* objectTemplate);

    // Nothing moves a lens flare.
    void handleUpdate(float, unsigned int) override {}

    // Forgets the records (they stay with the template).
    void clear();
    void setUpNumFlares(const LensFlareTemplate* objectTemplate);
    void setUpFlare(const LensFlareTemplate* objectTemplate, int32_t i);
    // Builds every sprite's quad, flares first.
    void update();
    // Writes the four vertices of sprite i from its record's current colour, size, position and
    // rotation.
    void buildFlare(int32_t i);
    // Unfinished: prints its stub line.
    void convWorldPosToScreenPos(Vec4& world, Vec4& screen);

    // The object's own geometry (the occlusion commands reach it through this), or null.
    LensFlareGeom* getGeometry() const { return m_geometry; }
    int32_t getNumFlares() const { return m_numFlares; }
    int32_t getTotSprites() const { return m_totSprites; }
    const std::list<Flare*>& getFlares() const { return m_flares; }
    void setEnable(bool on) { m_enable = on; }
    bool getEnable() const { return m_enable; }
    bool getIsSun() const { return m_isSun; }
    // Set by the sun flag or by the name "sun" in any letter case.
    bool isSunlike() const;
    // What buildFlare reads besides the records; nothing on the server changes them.
    void setIntensity(float intensity) { m_intensity = intensity; }
    float getIntensity() const { return m_intensity; }
    void setVisibility(float visibility) { m_visibility = visibility; }
    float getVisibility() const { return m_visibility; }

protected:
    // Unregisters, releases the geometry and forgets the records.
    ~LensFlare() override;

private:
    void updateScreenPos() {}

    bool m_isSun = false;
    LensFlareGeom* m_geometry = nullptr;  // owned: its one reference
    int32_t m_numFlares = 0;
    int32_t m_totSprites = 0;
    bool m_enable = false;
    float m_intensity = 1.0f;
    float m_visibility = 0.0f;
    std::list<Flare*> m_flares;  // the template's
};

// The geometry of a lens flare, answering IID_IBase, IID_IGeometry and IID_IRenderable; drawn only
// through the database's draw pass.
class LensFlareGeom final : public geom::IGeometry, public RefCounted {
public:
    // Sized for the owner's sprites; the occlusion quad 30 by 30 and hidden; hide factors 1.
    explicit LensFlareGeom(LensFlare& owner);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void draw(rend::IRenderView*, geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 1; }
    bool isSupported(geom::IRenderContext* context) override { return context == nullptr; }
    geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    // The box from -100 to 100 on every axis, its radii marked for recomputation.
    LocalBoundingBox& getBoundingBox() override;
    float getRadius() override;
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}

    bool initOcclusionQuad() { return true; }
    // Every corner at p, offset by the quad's width and height.
    void setOcclusionQuadPos(const Vec4& p);
    void setOcclusionQuadVisible(bool on) { mOcclusionQuadVisible = on; }
    bool getOcclusionQuadVisible() const { return mOcclusionQuadVisible; }
    void setOcclusionQuadWidthHeight(float width, float height) {
        mOcclusionQuadWidth = width;
        mOcclusionQuadHeight = height;
    }
    float getOcclusionQuadWidth() const { return mOcclusionQuadWidth; }
    float getOcclusionQuadHeight() const { return mOcclusionQuadHeight; }
    const OcclusionVertex* getOcclusionQuad() const { return mOcclusionQuad; }
    // The player whose view the flares are drawn for, 0 to 3.
    void setActivePlayerIndex(unsigned index) { mActivePlayerIndex = index; }
    unsigned getActivePlayerIndex() const { return mActivePlayerIndex; }
    float getHideFactor() const { return mHideFactor[mActivePlayerIndex & 3u]; }

    LensFlare& getLensFlare() const { return mLensFlare; }
    std::vector<LensFlareVertex>& getVertices() { return mVertices; }

private:
    ~LensFlareGeom() override = default;

    OcclusionVertex mOcclusionQuad[4];
    bool mOcclusionQuadVisible = false;
    float mOcclusionQuadWidth = 30.0f;
    float mOcclusionQuadHeight = 30.0f;
    LocalBoundingBox mBoundingBox{Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f)};
    float mRadius = 0.0f;
    LensFlare& mLensFlare;
    float mHideFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<LensFlareVertex> mVertices;  // sprite i: entries 4i to 4i + 3
    unsigned mActivePlayerIndex = 0;
};

// The registry of lens flares with records, in registration order.
class LensFlareDB {
public:
    void addLensFlareObject(LensFlare* lensFlare);
    // Removes every entry of the object; clears the sun geometry when it is the object's.
    void removeLensFlareObject(LensFlare* lensFlare);
    LensFlareGeom* getSunGeom() const { return m_sunGeom; }
    // For each enabled object: sets its geometry's player and draws it without a context.
    void draw(rend::IRenderView* view, unsigned playerIndex);
    // The same walk, setting the player only.
    void drawBackFlare(rend::IRenderView* view, unsigned playerIndex);
    // Changes nothing: the flag is the command's alone.
    void enable(bool) {}

    const std::list<LensFlare*>& getLensFlares() const { return m_lensFlares; }
    int32_t getCount() const { return m_count; }
    // Read and written by "lensFlare.enable" only; the draw passes do not consult it.
    bool m_enabled = true;

private:
    template <bool Draw>
    void walk(rend::IRenderView* view, unsigned playerIndex);

    std::list<LensFlare*> m_lensFlares;
    int32_t m_count = 0;
    LensFlareGeom* m_sunGeom = nullptr;
};

extern LensFlareDB gLensFlareDB;

// The geometry of the object manager's active object when its template is exactly a lens flare
// template; null otherwise. The "Object" occlusion commands act on it.
LensFlareGeom* getLensFlareObject();

}  // namespace vosk::zarn::world
