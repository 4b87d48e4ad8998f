#pragma once
// The interfaces of the mesh templates and the animated mesh instances, with the ids of the two
// template classes.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::anim {
class Skeleton;
}

namespace vosk::zarn::geom {

inline constexpr uint32_t IID_IStandardMeshTemplate = 0x43B6C2FEu;
inline constexpr uint32_t IID_IAnimatedMeshTemplate = 0x0D73939Fu;
inline constexpr uint32_t IID_IAnimatedMesh = 0x1F246123u;
inline constexpr uint32_t IID_IViewModifier = 0xF0E2BBFAu;
inline constexpr uint32_t CID_StandardMeshTemplate = 0x838F54FDu;
inline constexpr uint32_t CID_AnimatedMeshTemplate = 0x870CA650u;

// The template of standard and animated meshes: its mesh file, levels of detail and drawing
// settings.
class IStandardMeshTemplate : public IGeometryTemplate {
public:
    virtual void setFile(const std::string& file) = 0;
    virtual const std::string& getFile() = 0;
    virtual uint32_t getLodCount() = 0;
    // Entries 0 to 9; a higher level changes nothing.
    virtual void setLodDistance(uint32_t lod, float distance) = 0;
    // 0 for a level not kept or past the table.
    virtual float getLodDistance(uint32_t lod) = 0;
    virtual void reload() = 0;
    virtual void setTextureFadeMaxDist(float distance) = 0;
    virtual float getTextureFadeMaxDist() = 0;
    virtual void setAlphaLodDistance(float distance) = 0;
    virtual float getAlphaLodDistance() = 0;
    virtual void setAlphaTestValue(float value) = 0;
    virtual float getAlphaTestValue() = 0;
    virtual void setTriangleSortLodDistance(float distance) = 0;
    virtual float getTriangleSortLodDistance() = 0;
    virtual void setuseCluster(const std::string& cluster) = 0;
    virtual const std::string& getuseCluster() = 0;
    virtual void setHasDynamicShadow(bool on) = 0;
    virtual bool getHasDynamicShadow() = 0;
    virtual void setShadowAmbient(Vec3& ambient) = 0;
    virtual const Vec3& getShadowAmbient() = 0;
    virtual void setCullFactor(float factor) = 0;
    virtual float getCullFactor() const = 0;

protected:
    ~IStandardMeshTemplate() = default;
};

// A geometry drawn with a field of view of its own; -1 is none.
class IViewModifier : public IBase {
public:
    virtual void setFieldOfView(float fieldOfView) = 0;
    virtual float getFieldOfView() = 0;

protected:
    ~IViewModifier() = default;
};

class IAnimatedMeshTemplate : public IBase {
public:
    // The skin file; nothing is loaded here.
    virtual void setSkin(const std::string& fileName) = 0;

protected:
    ~IAnimatedMeshTemplate() = default;
};

class IAnimatedMesh : public IBase {
public:
    virtual void setSkeleton(anim::Skeleton* skeleton) = 0;
    virtual void setTextureTransform(const Mat4& transform) = 0;

protected:
    ~IAnimatedMesh() = default;
};

}  // namespace vosk::zarn::geom
