#pragma once
// Simple geometry: a procedural marker shape (a sphere of radius 0.5, a box or a 2 x 2 plane) with
// a colour, a scale and a shader name. The template keeps the settings of one named shape and
// writes them as script lines; an instance copies them, may override them per object and writes
// its overrides. The server tessellates the shapes and discards the lists: nothing is drawn.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Engine/Geom/IGeometry.h"
#include "Engine/GeomBase/Vertex1SetTex2D.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t IID_ISimpleGeomTemplate = 0x6A48B0FEu;
inline constexpr uint32_t IID_ISimpleGeom = 0x6C543CFDu;
inline constexpr uint32_t CID_SimpleGeomTemplate = 0x6B6B8FFDu;
inline constexpr uint32_t CID_SimpleGeom = 0x53EA10FEu;

enum SimpleGeomType : int32_t { SGT_Sphere = 0, SGT_Box = 1, SGT_Plane = 2 };

// "Sphere", "Box", "Plane"; any other value gives the empty string.
std::string simpleGeomTypeName(SimpleGeomType type);
// The first word: "Box" or "Plane" in any case; every other word (numbers too) is the sphere.
SimpleGeomType parseSimpleGeomType(const std::string& text);

// Columns and rows of the tessellation grid.
struct Tesselation {
    uint32_t x = 40, y = 40;
    bool operator==(const Tesselation&) const = default;
};

// A grid needs one column and one row; above 256 a side the plane's 16-bit indexes would wrap.
inline constexpr uint32_t kMaxTesselation = 256;
bool isUsableTesselation(const Tesselation& tesselation);

class ISimpleGeomSettings {
public:
    virtual void setType(SimpleGeomType type) = 0;
    virtual SimpleGeomType getType() = 0;
    virtual void setShader(const std::string& shader) = 0;
    virtual const std::string& getShader() = 0;
    virtual void setColor(const Vec3& color) = 0;
    virtual const Vec3& getColor() = 0;
    virtual void setTesselation(const Tesselation& tesselation) = 0;
    virtual const Tesselation& getTesselation() = 0;
    virtual void reloadShader() = 0;

protected:
    ~ISimpleGeomSettings() = default;
};

class ISimpleGeomTemplate : public IGeometryTemplate, public ISimpleGeomSettings {
protected:
    ~ISimpleGeomTemplate() = default;
};

class ISimpleGeom : public IGeometry, public ISimpleGeomSettings {
protected:
    ~ISimpleGeom() = default;
};

// The lists one build makes, before they are discarded.
struct SimpleGeomBuild {
    std::vector<Vertex1SetTex2D> sphereVertices;
    std::vector<Vertex1SetTex2D> sphereTriangles;
    std::vector<Vertex1SetTex2D> planeVertices;
    std::vector<uint16_t> planeIndexes;
};

// How large the lists of the latest sphere and plane builds of an instance were.
struct SimpleGeomBuildSizes {
    size_t sphereVertices = 0, sphereTriangles = 0, planeVertices = 0, planeIndexes = 0;
    uint32_t sphereBuilds = 0, planeBuilds = 0;
};

// The sphere point at (a, b) of the unit grid: a runs over the latitude, b over the longitude.
Vertex1SetTex2D evalSphereVertex(float a, float b);
// Tessellates the sphere and the plane of a grid (which must be usable).
void buildSphere(const Tesselation& grid, SimpleGeomBuild& out);
void buildPlane(const Tesselation& grid, SimpleGeomBuild& out);

class SimpleGeom;

class SimpleGeomTemplate final : public ISimpleGeomTemplate,
                                 public IScaleable,
                                 public io::IConsoleSaveable,
                                 public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    SimpleGeomTemplate() = default;
    ~SimpleGeomTemplate() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t getClassID() const override { return CID_SimpleGeomTemplate; }
    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    IGeometry* createGeometry() override;

    void setType(SimpleGeomType type) override { mType = type; }
    SimpleGeomType getType() override { return mType; }
    void setShader(const std::string& shader) override { mShader = shader; }
    const std::string& getShader() override { return mShader; }
    void setColor(const Vec3& color) override { mColor = color; }
    const Vec3& getColor() override { return mColor; }
    // Also rebuilds every instance with it.
    void setTesselation(const Tesselation& tesselation) override;
    const Tesselation& getTesselation() override { return mTesselation; }
    void reloadShader() override;
    void setScale(const Vec3& scale) override { mScale = scale; }
    const Vec3& getScale() override { return mScale; }
    bool makeScript(io::IStream* stream) override;

    void remove(SimpleGeom* instance);
    const std::list<SimpleGeom*>& instances() const { return mInstances; }

private:
    std::list<SimpleGeom*> mInstances;  // not counted
    std::string mName;
    SimpleGeomType mType = SGT_Sphere;
    Vec3 mScale{1.0f, 1.0f, 1.0f};
    Vec3 mColor{1.0f, 1.0f, 1.0f};
    std::string mShader;
    Tesselation mTesselation;
};

class SimpleGeom final : public ISimpleGeom, public IScaleable, public io::IConsoleSaveable, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    // Without a template the instance has the template defaults.
    SimpleGeom();
    explicit SimpleGeom(SimpleGeomTemplate& owner);
    ~SimpleGeom() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 2; }
    bool isSupported(IRenderContext* context) override { return context == nullptr; }
    IGeometryTemplate* getTemplate() override { return mTemplate; }
    // One box shared by every simple geometry, rewritten by each call.
    LocalBoundingBox& getBoundingBox() override;
    float getRadius() override;
    void setTransformation(const Mat4& transformation) override;
    void setIntensity(float, float) override {}

    void setType(SimpleGeomType type) override { mType = type; }
    SimpleGeomType getType() override { return mType; }
    void setShader(const std::string& shader) override { mShader = shader; }
    const std::string& getShader() override { return mShader; }
    void setColor(const Vec3& color) override { mColor = color; }
    const Vec3& getColor() override { return mColor; }
    // Stores the grid and builds the sphere again; an unusable grid is refused with a warning.
    void setTesselation(const Tesselation& tesselation) override;
    const Tesselation& getTesselation() override { return mTesselation; }
    void reloadShader() override {}
    void setScale(const Vec3& scale) override { mScale = scale; }
    const Vec3& getScale() override { return mScale; }
    bool makeScript(io::IStream* stream) override;

    const Mat4& getTransformation() const { return mTransformation; }
    // How large the discarded lists were.
    const SimpleGeomBuildSizes& buildSizes() const { return mBuildSizes; }

private:
    void build();
    void buildSphereOnly();
    void buildPlaneOnly();

    SimpleGeomType mType = SGT_Sphere;
    Vec3 mScale{1.0f, 1.0f, 1.0f};
    Vec3 mColor{1.0f, 1.0f, 1.0f};
    std::string mShader;
    SimpleGeomTemplate* mTemplate = nullptr;  // counted
    Mat4 mTransformation = Mat4::getIdentity();
    Tesselation mTesselation;
    SimpleGeomBuildSizes mBuildSizes;
};

}  // namespace vosk::zarn::geom
