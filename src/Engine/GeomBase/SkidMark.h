#pragma once
// Skid marks: the strip of quads a skidding wheel leaves on the ground. The template keeps the
// settings shared by every strip (patch size, per-material width, colour and intensity clamp)
// and a ring of reusable vertex lists; a skid mark is one strip, a list of left/right vertex
// pairs that grows as the wheel moves. Nothing is drawn on the server.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Geom/IGeometry.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::rend {
class IVertexBlock;
}

namespace vosk::zarn::geom {

inline constexpr uint32_t CID_SkidMarkTemplate = 0xB7F789FCu;
inline constexpr uint32_t IID_ISkidMarkTemplate = 0xAD3366FCu;
inline constexpr uint32_t IID_ISkidMark = 0x047F7400u;
inline constexpr uint32_t kSkidMaterials = 32;

// One strip vertex as the renderer's dynamic vertex block receives it: 60 bytes.
struct SkidVertex {
    static constexpr uint32_t kStoredSize = 60;
    Vec3 position{0.0f, 0.0f, 0.0f};
    uint32_t color = 0;  // ARGB: intensity, red, green, blue
    float u = 0.0f, v = 0.0f;
    Vec3 binormal{0.0f, 0.0f, 0.0f};
    Vec3 tangent{0.0f, 0.0f, 0.0f};
    Vec3 normal{0.0f, 0.0f, 0.0f};

    // Writes the 60 bytes field by field, little-endian.
    void store(unsigned char* out) const;
};

using SkidVertexList = std::vector<SkidVertex>;

// The pair colour: the intensity (held to the clamp) in the top byte, then the colour's bytes.
uint32_t packSkidColor(float intensity, float clamp, const Vec3& color);

class SkidMark;

class SkidMarkTemplate final : public IGeometryTemplate, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    SkidMarkTemplate();
    ~SkidMarkTemplate() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t getClassID() const override { return CID_SkidMarkTemplate; }
    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    // Null with a warning until setNumSkidMarks gave the ring at least one list.
    IGeometry* createGeometry() override;
    void remove(SkidMark* mark);

    void setTexture(std::string) {}
    void setBumpTexture(std::string) {}
    void setPatchSize(float size) { mPatchSizeSqr = size * size; }
    float getPatchSize() const;
    float getPatchSizeSqr() const { return mPatchSizeSqr; }
    void setNumPatches(uint32_t count) { mNumPatches = count; }
    uint32_t getNumPatches() const { return mNumPatches; }
    void setShowBump(bool on) { mShowBump = on; }
    bool getShowBump() const { return mShowBump; }
    void setBumpIntensity(float intensity) { mBumpIntensity = intensity; }
    float getBumpIntensity() const { return mBumpIntensity; }
    // A material outside 0 to 31 is refused with a warning.
    void setMaterialSkidMarkExtraWidth(uint32_t material, float width);
    void setIntensityClamp(uint32_t material, float clamp);
    void setColor(uint32_t material, const Vec3& color);
    // The colour of a material; outside 0 to 31, the first material's.
    const Vec3& getColor(uint32_t material) const { return mColors[material < kSkidMaterials ? material : 0]; }
    float getExtraWidth(uint32_t material) const { return mExtraWidths[material]; }
    float getIntensityClamp(uint32_t material) const { return mIntensityClamps[material]; }
    float getTextureColumnWidth() const { return mTextureColumnWidth; }
    void setTextureColumnWidth(float width) { mTextureColumnWidth = width; }

    // Resizes the ring to n lists, each with room for a full strip; marks whose list goes are
    // detached.
    void setNumSkidMarks(uint32_t count);
    uint32_t getNumSkidMarks() const { return mNumSkidMarks; }
    // Empties the next list of the ring and hands it to the mark; its former holder is detached.
    SkidVertexList* getVertexMemory(SkidMark* holder);
    void forgetHolder(SkidMark* holder);

    // The renderer's block the strips are copied into (counted); none exists on the server.
    void setDynamicVertexBlock(rend::IVertexBlock* block);
    rend::IVertexBlock* getDynamicVertexBlock() const { return mDynamicVertexBlock; }

    const std::list<SkidMark*>& skidMarks() const { return mSkidMarks; }

private:
    std::list<SkidMark*> mSkidMarks;  // not counted
    std::string mName;
    rend::IVertexBlock* mDynamicVertexBlock = nullptr;
    float mPatchSizeSqr = 0.25f;
    uint32_t mNumPatches = 50;
    float mExtraWidths[kSkidMaterials];
    float mIntensityClamps[kSkidMaterials];
    Vec3 mColors[kSkidMaterials];
    bool mShowBump = true;
    float mBumpIntensity = 1.0f;
    float mTextureColumnWidth = 0.03125f;
    std::vector<std::unique_ptr<SkidVertexList>> mRing;
    std::vector<SkidMark*> mRingHolders;  // the mark holding each list, or null
    uint32_t mNextVertexMemory = 0;
    uint32_t mNumSkidMarks = 0;
};

class SkidMark final : public IGeometry, public RefCounted {
public:
    explicit SkidMark(SkidMarkTemplate& owner);
    ~SkidMark() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 2; }
    bool isSupported(IRenderContext* context) override { return context == nullptr; }
    IGeometryTemplate* getTemplate() override { return mTemplate; }
    LocalBoundingBox& getBoundingBox() override { return mBoundingBox; }
    // Recomputes the box's radii and returns the first.
    float getRadius() override;
    void setTransformation(const Mat4& transformation) override { mTransformation = transformation; }
    void setIntensity(float, float) override {}

    // Starts the strip with its first pair; false (nothing changed) for a material outside 0 to
    // 31 or a detached mark.
    bool updateDataBegin(const Vec3& origin, const Vec3& left, const Vec3& right, int material, float intensity);
    // Extends the strip; false when it is full, was not begun, is detached or the material is
    // outside 0 to 31.
    bool updateDataContinous(const Vec3& origin, const Vec3& left, const Vec3& right, int material, float intensity);
    void setFadeAlpha(float alpha) { mFadeAlpha = alpha; }
    float getFadeAlpha() const { return mFadeAlpha; }
    // Copies the vertex list into the template's dynamic vertex block; nothing without one.
    void fillDynamicVertexBlock();

    uint32_t getVertexCount() const { return mVertexCount; }
    const SkidVertexList* getVertices() const { return mVertices; }
    const Mat4& getTransformation() const { return mTransformation; }
    // The ring gave this mark's list to a newer mark.
    void detach();

private:
    void extendBox(const Vec3& position);
    void storePair(const SkidVertex& left, const SkidVertex& right);

    SkidMarkTemplate* mTemplate;  // counted
    uint32_t mVertexCount = 0;
    SkidVertexList* mVertices = nullptr;
    LocalBoundingBox mBoundingBox;
    Mat4 mTransformation = Mat4::getIdentity();
    int32_t mLastMaterial = 0;
    float mFadeAlpha = 1.0f;
    bool mBegun = false;
};

}  // namespace vosk::zarn::geom
