#pragma once
// Tree mesh templates and the trees made from them. A template loads its ".tm" file on its first
// tree (bounds, texture blocks, one collision mesh, and the vertices and indexes a renderer would
// draw) and unloads when its last tree goes. A tree keeps its own scaled bounds, a slightly
// randomised scale and lit colour, a collision swayer, and answers collision queries through the
// template's collision mesh with its scaled transformation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Geom/IVectorCollider.h"
#include "Engine/GeomBase/ITreeMesh.h"
#include "Engine/GeomBase/Swayer.h"
#include "Engine/Io/ArrayBlock.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Rend/States.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::zarn::geom {

class TreeMesh;

// Only classes registered under this prefix may be created from a ".tm" file's collider id.
inline constexpr const char* kCollisionMeshClassPrefix = "vosk.zarn.geom.CollisionMesh.";

// A scale divides by the current one when it is applied: every component must be finite and not 0.
bool isUsableScale(const Vec3& scale);

// Position, normal, diffuse colour and two texture-coordinate pairs: 44 bytes in the file.
struct VertexDifNormal2SetTex2D {
    static constexpr uint32_t kFormat = 0x2451;
    static constexpr uint32_t kStoredSize = 44;
    Vec3 position{0.0f, 0.0f, 0.0f};
    Vec3 normal{0.0f, 0.0f, 0.0f};
    uint32_t diffuse = 0;
    Vec2 tex0{0.0f, 0.0f};
    Vec2 tex1{0.0f, 0.0f};
};

class TreeMeshTemplate final : public ITreeMeshTemplate,
                               public io::IConsoleSaveable,
                               public IScaleable,
                               public RefCounted {
public:
    static constexpr uint32_t kFileVersion = 3;

    // Two values for the renderer and a texture name; no texture is loaded on the server. A copy
    // holds a reference of its own to the texture; an assigned-to block drops the one it held.
    struct Block {
        uint32_t value1 = 0;
        uint32_t value2 = 0;
        std::string textureName;
        IBase* texture = nullptr;  // counted

        Block() = default;
        Block(const Block& other);
        Block(Block&& other) noexcept;
        Block& operator=(const Block& other);
        Block& operator=(Block&& other) noexcept;
        ~Block();
    };

    static IBase* create(uint32_t iid, IBase* outer);

    TreeMeshTemplate();
    ~TreeMeshTemplate() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t getClassID() const override { return CID_TreeMeshTemplate; }
    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    // Loads the file first when it is not loaded; null when that fails.
    IGeometry* createGeometry() override;
    void setFile(const std::string& file) override { mFile = file; }
    const std::string& getFile() override { return mFile; }
    void setAlphaTestDistance(float distance) override { mAlphaTestDistance = distance; }
    float getAlphaTestDistance() override { return mAlphaTestDistance; }
    void setBillboardEnable(bool on) override;
    bool getBillboardEnable() override { return mBillboardEnable; }
    void setBillboardResolution(const BillboardResolution& resolution) override { mBillboardResolution = resolution; }
    const BillboardResolution& getBillboardResolution() override { return mBillboardResolution; }
    void setBillboardDistance(float distance) override { mBillboardDistance = distance; }
    float getBillboardDistance() override { return mBillboardDistance; }
    void setColor(const Vec3& color) override { mColor = color; }
    const Vec3& getColor() override { return mColor; }
    void setLightColor(const Vec3& color) override { mLightColor = color; }
    const Vec3& getLightColor() override { return mLightColor; }
    void setShadowColor(const Vec3& color) override { mShadowColor = color; }
    const Vec3& getShadowColor() override { return mShadowColor; }
    void setSpecularColor(const Vec3& color) override { mSpecularColor = color; }
    const Vec3& getSpecularColor() override { return mSpecularColor; }
    void setSpecularPower(float power) override { mSpecularPower = power; }
    float getSpecularPower() override { return mSpecularPower; }
    void setGradiantFactor(float factor) override { mGradientFactor = factor; }
    float getGradiantFactor() override { return mGradientFactor; }
    void reloadTextures() override {}
    // Unloads, loads and reloads the textures, whatever the load gives.
    void reload() override;
    void setSwayDirection(Vec2& direction) override { mSway.setSwayDirection(direction); }
    const Vec2& getSwayDirection() override { return mSway.getSwayDirection(); }
    void setSwayWindFactor(float factor) override { mSway.setSwayWindFactor(factor); }
    float getSwayWindFactor() override { return mSway.getSwayWindFactor(); }
    void setSwayRangeDegrees(float degrees) override { mSway.setSwayRangeDegrees(degrees); }
    float getSwayRangeDegrees() override { return mSway.getSwayRangeDegrees(); }
    void setSwayPeriodSeconds(float seconds) override { mSway.setSwayPeriodSeconds(seconds); }
    float getSwayPeriodSeconds() override { return mSway.getSwayPeriodSeconds(); }
    void setSwayForceRangeDegrees(float degrees) override { mSway.setSwayForceRangeDegrees(degrees); }
    float getSwayForceRangeDegrees() override { return mSway.getSwayForceRangeDegrees(); }
    void setSwayForcePeriodSeconds(float seconds) override { mSway.setSwayForcePeriodSeconds(seconds); }
    float getSwayForcePeriodSeconds() override { return mSway.getSwayForcePeriodSeconds(); }
    void setSwayForceLengthSeconds(float seconds) override { mSway.setSwayForceLengthSeconds(seconds); }
    float getSwayForceLengthSeconds() override { return mSway.getSwayForceLengthSeconds(); }
    // The template's own switch; the one inside the sway settings is left alone.
    void setSwayEnable(bool on) override { mSwayEnable = on; }
    bool getSwayEnable() override { return mSwayEnable; }
    void setMergeable(bool on) override { mMergeable = on; }
    bool getMergeable() override { return mMergeable; }
    void setShadowAmbient(Vec3& ambient) override { mShadowAmbient = ambient; }
    Vec3& getShadowAmbient() override { return mShadowAmbient; }

    // "GeometryTemplate.create TreeMesh <name>" and a line end.
    bool makeScript(io::IStream* stream) override;

    // The scale of trees created afterwards. A component of 0 or one that is not finite is refused
    // with a warning.
    void setScale(const Vec3& scale) override;
    const Vec3& getScale() override { return mScale; }

    // Reads "TreeMesh/<file>.tm" through the file manager.
    bool load();
    // Reads one ".tm" image from the stream; name is the file named in messages. A refused image
    // leaves the template unloaded and as it was.
    bool load(io::IStream* stream, const std::string& name);
    // Writes "<file>.tm" through the file manager (without the "TreeMesh/" folder).
    bool save();
    bool save(io::IStream* stream);
    // Drops the blocks' textures and the blocks, releases the colliders (the list keeps its size)
    // and clears loaded.
    void unload();
    // Forgets the tree; unloads when it was the last.
    void remove(TreeMesh* tree);

    bool isLoaded() const { return mLoaded; }
    const std::vector<TreeMesh*>& instances() const { return mInstances; }
    const std::vector<Block>& blocks(int list) const { return mBlocks[list]; }
    LocalBoundingBox& getBoundingBox() { return mBoundingBox; }
    LocalBoundingBox& getLightingBox() { return mLightingBox; }
    const Vec3& getCentre() const { return mCentre; }
    const Vec3& getExtents() const { return mExtents; }
    float getCentreRadius() const { return mCentreRadius; }
    uint32_t getBillboardAngleCount() const { return mBillboardAngleCount; }
    const std::vector<VertexDifNormal2SetTex2D>& vertices() const { return mVertices; }
    const std::vector<uint16_t>& indexes() const { return mIndexes; }
    SwayerTemplate& swaySettings() { return mSway; }

    // The collision level shared by all trees of the template and the collision meshes.
    uint32_t getCollisionLevel() const { return mCollisionLevel; }
    void setCollisionLevel(uint32_t level) { mCollisionLevel = level; }
    size_t getCollisionMeshCount() const { return mCollisionMeshes.size(); }
    // The collider and the collision mesh at the collision level, or null.
    IVectorCollider* colliderAtLevel() const;
    ICollisionMesh* collisionMeshAtLevel() const;

private:
    void loadBillboard() {}
    void dropBlocks();
    void releaseColliders();

    std::vector<TreeMesh*> mInstances;
    std::vector<Block> mBlocks[4];
    LocalBoundingBox mBoundingBox{Vec3(0, 0, 0), Vec3(0, 0, 0)};
    LocalBoundingBox mLightingBox{Vec3(0, 0, 0), Vec3(0, 0, 0)};
    Vec3 mCentre{0.0f, 0.0f, 0.0f};
    Vec3 mExtents{0.0f, 0.0f, 0.0f};
    float mCentreRadius = 0.0f;
    bool mLoaded = false;
    std::string mName;
    std::string mFile;
    uint32_t mBillboardAngleCount = 1;
    float mAlphaTestDistance = 10000.0f;
    float mBillboardDistance = 10000.0f;
    bool mBillboardEnable = false;
    BillboardResolution mBillboardResolution;
    Vec3 mScale{1.0f, 1.0f, 1.0f};
    Vec3 mColor{1.0f, 1.0f, 1.0f};
    Vec3 mLightColor{1.0f, 1.0f, 1.0f};
    Vec3 mShadowColor{0.3f, 0.3f, 0.3f};
    Vec3 mSpecularColor{0.2f, 0.2f, 0.0f};
    float mSpecularPower = 10.0f;
    float mGradientFactor = 1.0f;
    bool mMergeable = false;
    Vec3 mShadowAmbient{0.0f, 0.0f, 0.0f};
    SwayerTemplate mSway;
    bool mSwayEnable = false;
    std::vector<VertexDifNormal2SetTex2D> mVertices;
    std::vector<uint16_t> mIndexes;
    uint32_t mCollisionLevel = 0;
    std::vector<IVectorCollider*> mColliders;       // counted
    std::vector<ICollisionMesh*> mCollisionMeshes;  // counted
};

class TreeMesh final : public ITreeMesh,
                       public IScaleable,
                       public IVectorCollider,
                       public ICollisionMesh,
                       public io::IConsoleSaveable,
                       public RefCounted {
public:
    explicit TreeMesh(TreeMeshTemplate& from);
    ~TreeMesh() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 2; }
    bool isSupported(IRenderContext* context) override { return context == nullptr; }
    IGeometryTemplate* getTemplate() override { return mTemplate; }
    LocalBoundingBox& getBoundingBox() override { return mBoundingBox; }
    float getRadius() override { return mRadius; }
    // Keeps a pointer to the owner's matrix, which must outlive its use here.
    void setTransformation(const Mat4& transformation) override;
    void setIntensity(float intensity, float) override;
    void setColor(const Vec3& color) override;
    const Vec3& getColor() override { return mColor.getVec3(); }
    void applySwayForce(float force) override;
    void applySway(const Vec2& direction, float force) override;

    void setScale(const Vec3& scale) override;
    const Vec3& getScale() override { return mScale; }

    void setCollisionLod(unsigned level) override;
    unsigned getCollisionLod() override { return mTemplate->getCollisionLevel(); }
    unsigned getNumCollisionLods() override { return static_cast<unsigned>(mTemplate->getCollisionMeshCount()); }
    uint32_t getVertexCount() const override;
    const CollisionVertex* getVertices() const override;
    uint32_t getFaceCount() const override;
    const CollisionFace* getFaces() const override;
    // Passed to the template's collider at the collision level with the tree's scaled
    // transformation in place of the given one; false without a collider.
    bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                               Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                               float& travelValue, int* material) const override;

    // "Object.geometry.scale" and "Object.geometry.color" lines for what differs from (1, 1, 1).
    bool makeScript(io::IStream* stream) override;

    void drawSilhouette() {}
    void realDraw() {}

    // Which way round the tree the viewer stands, 0 to 1, and that as a billboard slice.
    float getAngle(const Vec3& viewer) const;
    uint32_t getAngleIndex(const Vec3& viewer) const;

    void setIsLeaning(bool leaning) { mLeaning = leaning; }
    bool getIsLeaning() const { return mLeaning; }
    void setLeanDirection(Vec2& direction) { mLeanDirection = direction; }
    const Vec2& getLeanDirection() const { return mLeanDirection; }

    // Recomputed when the tree renderer's light direction or billboard tint changes.
    void updateLightConstants();
    void updateBillboardColor();

    TreeMeshTemplate& treeTemplate() { return *mTemplate; }
    LocalBoundingBox& getLightingBox() { return mLightingBox; }
    const Vec3& getLightingCentre() const { return mLightingCentre; }
    float getLightingRadius() const { return mLightingRadius; }
    const Vec4& getInverseLightingExtents() const { return mInverseLightingExtents; }
    float getLargestScale() const { return mLargestScale; }
    const Mat4& getScaledTransformation() const { return mScaledTransformation; }
    const Vec3& getBillboardPosition() const { return mBillboardPosition; }
    const Vec3& getBillboardSize() const { return mBillboardSize; }
    const Vec3& getBillboardColor() const { return mBillboardColor; }
    const Vec4& getLightGradientStart() const { return mLightGradientStart; }
    float getInverseGradientLength() const { return mInverseGradientLength; }
    const rend::Color32& getColorBytes() const { return mColor; }
    const rend::Color32& getLitColor() const { return mLitColor; }
    const Vec2& getFacing() const { return mFacing; }
    const CollisionSwayer& swayer() const { return *mSwayer; }

private:
    void updateScaledTransformation();
    void updateBillboard();
    void takeScaledBoxes(const Vec3& ratio);

    TreeMeshTemplate* mTemplate;  // counted
    LocalBoundingBox mBoundingBox;
    LocalBoundingBox mLightingBox;
    Vec3 mLightingCentre{0.0f, 0.0f, 0.0f};
    float mLightingRadius = 0.0f;
    Vec4 mInverseLightingExtents{1.0f, 1.0f, 1.0f, 1.0f};
    float mRadius = 0.0f;
    Vec3 mScale{1.0f, 1.0f, 1.0f};
    float mLargestScale = 1.0f;
    rend::Color32 mColor{255, 255, 255, 255};
    const Mat4* mTransformation = &Mat4::getIdentity();
    Mat4 mScaledTransformation = Mat4::getIdentity();
    Vec3 mBillboardPosition{0.0f, 0.0f, 0.0f};
    Vec3 mBillboardSize{0.0f, 0.0f, 0.0f};
    Vec4 mLightGradientStart{0.0f, 0.0f, 0.0f, 1.0f};
    float mInverseGradientLength = 0.0f;
    bool mLeaning = false;
    Vec2 mLeanDirection{0.0f, 0.0f};
    rend::Color32 mLitColor{255, 255, 255, 255};
    Vec3 mBillboardColor{0.0f, 0.0f, 0.0f};
    std::optional<CollisionSwayer> mSwayer;
    Vec2 mFacing{0.0f, 0.0f};
};

}  // namespace vosk::zarn::geom

namespace vosk::zarn::io {

// The tree vertex as an array-block element: its 44 bytes field by field.
template <>
struct BlockElement<geom::VertexDifNormal2SetTex2D> {
    static constexpr uint32_t size = geom::VertexDifNormal2SetTex2D::kStoredSize;
    static void encode(const geom::VertexDifNormal2SetTex2D& v, uint8_t* out);
    static void decode(const uint8_t* in, geom::VertexDifNormal2SetTex2D& v);
};

// A block list: a u32 count, then per block its two u32 values, a u32 name length and the name's
// characters. Writing answers whether the stream took every byte.
bool write(IStream* stream, const std::vector<geom::TreeMeshTemplate::Block>& blocks);
// Reads a whole list before touching `blocks`: the count and every name length are checked
// against the bytes left, so a hostile list allocates nothing large. On success the list takes
// the count read (surplus blocks are destroyed, blocks already present keep their texture); on
// failure it is unchanged, false is returned and `why` (when given) says what was wrong.
bool read(IStream* stream, std::vector<geom::TreeMeshTemplate::Block>& blocks, std::string* why = nullptr);

}  // namespace vosk::zarn::io
