#pragma once
// Geometry templates and the geometry instances made from them, as every geometry class of the
// engine implements them.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::rend {
class IRenderView;
}

namespace vosk::zarn::geom {

class IRenderContext;
class IGeometryTemplate;

inline constexpr uint32_t IID_IRenderable = 0xADCBF4FC;
inline constexpr uint32_t IID_IGeometry = 0x492FE0FE;
inline constexpr uint32_t IID_IGeometryTemplate = 0x17701FFF;
inline constexpr uint32_t IID_IScaleable = 3955786234u;
inline constexpr uint32_t IID_IPortalMesh = 3507340027u;
inline constexpr uint32_t IID_IStandardMesh = 0x282B76FFu;
inline constexpr uint32_t IID_ITreeMesh = 0xA5C048FCu;

class IRenderable : public IBase {
public:
    virtual void draw(rend::IRenderView* view, IRenderContext* context) = 0;
    // 8 draws at once, 2 after the others from back to front; other values sort front to back.
    virtual int32_t getSortMode() = 0;
    virtual bool isSupported(IRenderContext* context) = 0;

protected:
    ~IRenderable() = default;
};

// One geometry placed in the world, attached to an object.
class IGeometry : public IRenderable {
public:
    virtual IGeometryTemplate* getTemplate() = 0;
    virtual LocalBoundingBox& getBoundingBox() = 0;
    virtual float getRadius() = 0;
    virtual void setTransformation(const Mat4& transformation) = 0;
    virtual void overideTransformation(bool) {}
    virtual void setIntensity(float intensity, float value) = 0;

protected:
    ~IGeometry() = default;
};

class IGeometryTemplate : public IPersist {
public:
    virtual void setName(const std::string& name) = 0;
    virtual const std::string& getName() const = 0;
    // A new instance with one reference, or null when the template cannot make one.
    virtual IGeometry* createGeometry() = 0;

    // Set when the template is looked up by name; the template manager reads and writes it.
    bool m_used = false;

protected:
    ~IGeometryTemplate() = default;
};

// Geometries and templates that can be scaled.
class IScaleable : public IBase {
public:
    virtual void setScale(const Vec3& scale) = 0;
    virtual const Vec3& getScale() = 0;

protected:
    ~IScaleable() = default;
};

// The portal polygons of a mesh, each a list of corners in winding order.
class IPortalMesh : public IBase {
public:
    virtual unsigned getPortalCount() const = 0;
    virtual unsigned getPortalVertexCount(unsigned portalIndex) const = 0;
    virtual void getPortal(unsigned portalIndex, std::vector<Vec3>& corners) const = 0;
    virtual const Vec3& getPortalVertex(unsigned portalIndex, unsigned vertexIndex) const = 0;

protected:
    ~IPortalMesh() = default;
};

// A standard or animated mesh instance, reached through IID_IStandardMesh on a geometry.
class IStandardMesh : public IGeometry {
public:
    // Loads the template's mesh file again.
    virtual void reload() = 0;
    // The mesh's opacity, 255 opaque.
    virtual void setAlpha(unsigned char alpha) = 0;
    virtual unsigned char getAlpha() = 0;
    virtual void loadLightmap() = 0;
    virtual void unloadLightmap() = 0;

protected:
    ~IStandardMesh() = default;
};

}  // namespace vosk::zarn::geom
