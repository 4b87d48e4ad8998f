#pragma once
// Geometry instances: what an object's geometry component offers the world. The renderer side
// (draw, sort mode, support) is idle on the server.
#include <cstdint>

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

inline constexpr uint32_t IID_IGeometry = 1227874558u;
inline constexpr uint32_t IID_IScaleable = 3955786234u;
inline constexpr uint32_t IID_IPortalMesh = 3507340027u;

class IRenderable : public IBase {
public:
    virtual void draw(rend::IRenderView* view, IRenderContext* context) = 0;
    // 8 draw at once, 2 after the others back to front, other values front to back.
    virtual int getSortMode() = 0;
    virtual bool isSupported(IRenderContext* context) = 0;

protected:
    ~IRenderable() = default;
};

class IGeometry : public IRenderable {
public:
    virtual IGeometryTemplate* getTemplate() = 0;
    virtual const LocalBoundingBox& getBoundingBox() = 0;
    virtual float getRadius() = 0;
    virtual void setTransformation(const Mat4& transformation) = 0;
    virtual void overideTransformation(bool on) = 0;
    // The light intensity the geometry is drawn with.
    virtual void setIntensity(float intensity, float t) = 0;

protected:
    ~IGeometry() = default;
};

// Geometries and templates that can be scaled.
class IScaleable : public IBase {
public:
    virtual void setScale(const Vec3& scale) = 0;
    virtual const Vec3& getScale() = 0;

protected:
    ~IScaleable() = default;
};

// The portal face of a mesh; the world only asks whether a geometry has it.
class IPortalMesh : public IBase {
protected:
    ~IPortalMesh() = default;
};

}  // namespace vosk::zarn::geom
