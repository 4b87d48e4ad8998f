/*
 * Splits tree drawing over three abstract interfaces: settings held per template, state held per
 * placed tree, and a renderer that holds what is shared. The renderer works on both others: it is
 * handed placed trees to add, remove and draw, and a template to create a billboard from. Some
 * switches and distances therefore exist at two levels, once on the template and once on the
 * renderer. Apart from the resolution struct, everything here is pure virtual, so a change to a
 * signature has to be made in each implementing class as well.
 */
#pragma once
// Trees and bushes: the tree mesh template (settings, its ".tm" file and its sway settings), the
// placed tree, and the tree renderer that knows every live tree and the settings they share.
#include <cstdint>
#include <string>

#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::rend {
// A forward declaration is enough because drawTree takes only a pointer. It must stay in rend,
// while IRenderContext belongs to geom; declared in the wrong namespace, it would name a different
// type.
class IRenderView;
}

namespace vosk::zarn::geom {

class IRenderContext;

// The interface id and the class id are both plain uint32_t, so the compiler does not notice when
// one is passed in place of the other.
inline constexpr uint32_t IID_ITreeMeshTemplate = 0xE1E1E7FBu;
inline constexpr uint32_t CID_TreeMeshTemplate = 0x12F55800u;

// The billboard texture's width and height in pixels and its number of view-angle slices.
struct BillboardResolution {
    uint32_t x = 128, y = 128, z = 8;
    // Compares all three fields, so 128 x 128 with 8 slices differs from 128 x 128 with 4. A field
    // added later joins the comparison by itself.
    bool operator==(const BillboardResolution&) const = default;
};

class ITreeMeshTemplate : public IGeometryTemplate {
public:
    virtual void setFile(const std::string& file) = 0;
    // Returned by reference: copy the string if it must outlive the template or a later setFile.
    // The getter is not const, so reading needs a non-const pointer.
    virtual const std::string& getFile() = 0;
    virtual void setAlphaTestDistance(float distance) = 0;
    virtual float getAlphaTestDistance() = 0;
    virtual void setBillboardEnable(bool on) = 0;
    virtual bool getBillboardEnable() = 0;
    virtual void setBillboardResolution(const BillboardResolution& resolution) = 0;
    virtual const BillboardResolution& getBillboardResolution() = 0;
    virtual void setBillboardDistance(float distance) = 0;
    virtual float getBillboardDistance() = 0;
    virtual void setColor(const Vec3& color) = 0;
    virtual const Vec3& getColor() = 0;
    virtual void setLightColor(const Vec3& color) = 0;
    virtual const Vec3& getLightColor() = 0;
    virtual void setShadowColor(const Vec3& color) = 0;
    virtual const Vec3& getShadowColor() = 0;
    virtual void setSpecularColor(const Vec3& color) = 0;
    virtual const Vec3& getSpecularColor() = 0;
    virtual void setSpecularPower(float power) = 0;
    virtual float getSpecularPower() = 0;
    virtual void setGradiantFactor(float factor) = 0;
    virtual float getGradiantFactor() = 0;
    virtual void reloadTextures() = 0;
    virtual void reload() = 0;
    // The reference is not const, so a temporary does not bind; the caller needs a named Vec2.
    virtual void setSwayDirection(Vec2& direction) = 0;
    virtual const Vec2& getSwayDirection() = 0;
    virtual void setSwayWindFactor(float factor) = 0;
    virtual float getSwayWindFactor() = 0;
    virtual void setSwayRangeDegrees(float degrees) = 0;
    virtual float getSwayRangeDegrees() = 0;
    virtual void setSwayPeriodSeconds(float seconds) = 0;
    virtual float getSwayPeriodSeconds() = 0;
    virtual void setSwayForceRangeDegrees(float degrees) = 0;
    virtual float getSwayForceRangeDegrees() = 0;
    virtual void setSwayForcePeriodSeconds(float seconds) = 0;
    virtual float getSwayForcePeriodSeconds() = 0;
    virtual void setSwayForceLengthSeconds(float seconds) = 0;
    virtual float getSwayForceLengthSeconds() = 0;
    virtual void setSwayEnable(bool on) = 0;
    virtual bool getSwayEnable() = 0;
    virtual void setMergeable(bool on) = 0;
    virtual bool getMergeable() = 0;
    virtual void setShadowAmbient(Vec3& ambient) = 0;
    // Unlike the other vector getters here, this returns a mutable reference, so a caller can
    // write through it without going through setShadowAmbient.
    virtual Vec3& getShadowAmbient() = 0;

protected:
    ~ITreeMeshTemplate() = default;
};

// Colours lose precision on the way through: 0.5 x 255 is 127.5, kept as 127, and reads back as
// about 0.498. References obtained from two trees name the same vector, so copy the first before
// asking the second, or a comparison will always find them equal.
class ITreeMesh : public IGeometry {
public:
    // Each channel is the component x 255, truncated; alpha is kept.
    virtual void setColor(const Vec3& color) = 0;
    // (red, green, blue) / 255 in a vector shared by all trees, overwritten by the next call.
    virtual const Vec3& getColor() = 0;
    virtual void applySwayForce(float force) = 0;
    virtual void applySway(const Vec2& direction, float force) = 0;

protected:
    ~ITreeMesh() = default;
};

class ITreeRenderer : public IBase {
public:
    virtual void init() = 0;
    // The flag has no name here, but an override must still take a bool to match.
    virtual void draw(bool) = 0;
    virtual void addTree(ITreeMesh* tree) = 0;
    virtual void removeTree(ITreeMesh* tree) = 0;
    virtual void drawTree(ITreeMesh* tree, rend::IRenderView* view, IRenderContext* context) = 0;
    virtual void update(float dt) = 0;
    virtual float getTime() = 0;
    virtual void setEnable(bool on) = 0;
    virtual bool getEnable() = 0;
    virtual void setSpritesEnable(bool on) = 0;
    virtual bool getSpritesEnable() = 0;
    virtual void setSwayEnable(bool on) = 0;
    virtual bool getSwayEnable() = 0;
    virtual void setCollisionSwayEnable(bool on) = 0;
    virtual bool getCollisionSwayEnable() = 0;
    virtual void setSwayLodDistance(float distance) = 0;
    virtual float getSwayLodDistance() = 0;
    virtual void setSwayFadeFactor(float factor) = 0;
    virtual float getSwayFadeFactor() = 0;
    virtual void setLightDirection(const Vec3& direction) = 0;
    virtual const Vec3& getLightDirection() = 0;
    virtual void setBillboardPath(const std::string& path) = 0;
    virtual const std::string& getBillboardPath() = 0;
    virtual void setBillboardDistanceScale(float scale) = 0;
    virtual float getBillboardDistanceScale() = 0;
    virtual void setBillboardFadeScale(float scale) = 0;
    virtual float getBillboardFadeScale() = 0;
    // Takes the template rather than a placed tree, in line with the billboard resolution and
    // distance being template settings.
    virtual void createBillboard(ITreeMeshTemplate* tree) = 0;
    virtual void setBillboardLightScale(const Vec3& scale) = 0;
    virtual const Vec3& getBillboardLightScale() = 0;
    virtual void setUseNewBillboardFadeFunc(bool on) = 0;
    virtual bool getUseNewBillboardFadeFunc() = 0;
    virtual void setMipmapBias(float bias) = 0;
    virtual float getMipmapBias() = 0;
    virtual void setTextureLodBias(float bias) = 0;
    virtual float getTextureLodBias() = 0;

protected:
    ~ITreeRenderer() = default;
};

}  // namespace vosk::zarn::geom
