#pragma once
// The animated mesh: the template of a skinned model ("vosk.zarn.geom.GeometryTemplate.AnimatedMesh")
// with its skin file, and its instances, which follow a skeleton. Instances come from their own
// class pool and are listed by the standard mesh renderer while they live; nothing is drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/BoneAnimation/Skin.h"
#include "Engine/GeomBase/StandardMeshBase.h"

namespace vosk::zarn::geom {

class AnimatedMesh;
class AnimatedMeshTemplate;

// Instances per chunk of the animated mesh pool.
inline constexpr int kAnimatedMeshesPerChunk = 1024;
inline constexpr const char* kAnimatedMeshSource = "Engine/GeomBase/AnimatedMesh";

// A level block with the buffers and arrays of skinning.
struct AnimatedMeshBlock : StandardMeshBlock {
    BlockBuffer<rend::IVertexBlock> skinnedVertexBlock;  // the hardware-skinned vertices being built
    std::vector<uint16_t> boneNumbers;
    std::vector<float> weights;
    std::vector<Vec3> offsets;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    BlockBuffer<rend::IVertexBlock> softwareVertexBlock;
};

// One vertex of a hardware-skinned block, 64 bytes.
struct VertexShader2BoneVertex {
    float u;
    float v;
    uint32_t unused;  // never written
    float weight[3];
    Vec3 normal;
    uint32_t bones;  // byte j: 3 x palette index + 3 of influence j
    Vec3 offset[2];
};
static_assert(sizeof(VertexShader2BoneVertex) == 64, "a hardware-skinned vertex is 64 bytes");
static_assert(offsetof(VertexShader2BoneVertex, weight) == 12 && offsetof(VertexShader2BoneVertex, normal) == 24 &&
                  offsetof(VertexShader2BoneVertex, bones) == 36 && offsetof(VertexShader2BoneVertex, offset) == 40,
              "hardware-skinned vertex layout");

class AnimatedMeshTemplate final : public BStandardMeshTemplate<IStandardMeshTemplate, AnimatedMesh, AnimatedMeshBlock>,
                                   public IAnimatedMeshTemplate,
                                   public RefCounted {
public:
    static constexpr uint32_t kPaletteLods = 10;
    static constexpr uint32_t kMaxPaletteBones = 28;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_AnimatedMeshTemplate; }

    void setSkin(const std::string& fileName) override { mSkinName = fileName; }
    const std::string& getSkin() const { return mSkinName; }
    anim::Skin* getLoadedSkin() const { return mSkin.get(); }

    // Prints its unfinished-operation line, then reads past the level section (every count and
    // size checked), keeping no level, so that what follows is read from its own bytes.
    bool loadLods(io::IStream* stream) override;
    // The base's level, then the skin when none is loaded yet.
    bool loadLod(io::IStream* stream, std::vector<AnimatedMeshBlock>& blocks, uint32_t lod) override;
    bool useDynamicVb() override { return true; }
    // A mesh from the pool, or null after "mem err" when the pool does not exist.
    AnimatedMesh* createInstance() override;

    // Appends the position of every vertex of every block of every level.
    bool getVertexData(std::vector<Vec3>& out);
    // Turns the block's 32-byte vertices into hardware-skinned ones in its skinned vertex block,
    // matching each to the skin vertex at its place (a loaded skin's vertices carry at most two
    // influences, heaviest first); the skinned block then becomes the block's vertex block.
    void fillHwSkinnedBlock(VertexShader2BoneVertex* out, AnimatedMeshBlock& block,
                            const std::vector<anim::Skin::VerBlend>& blends, unsigned& matched, unsigned lod,
                            unsigned bonesPerVertex, LocalBoundingBox& box);
    void buildHwSkinMatching(std::vector<AnimatedMeshBlock>&, unsigned, anim::Skeleton*, unsigned&, LocalBoundingBox&);
    void buildSwSkinMatching(std::vector<AnimatedMeshBlock>&, unsigned, unsigned&);

    // The bone palette of a level: the bone numbers, in the order first met.
    std::vector<uint32_t> getPalette(uint32_t lod) const;

    static bool m_forceSwSkinning;
    static Vec3 mGlobalAmbientColor;

private:
    // The palette index of the bone in the level's palette, appended when absent.
    uint32_t paletteIndex(uint32_t lod, uint32_t bone);

    std::string mSkinName;
    std::unique_ptr<anim::Skin> mSkin;
    bool mSkipBuild = false;  // lets getVertexData use the template as it is
    uint32_t mPalette[kPaletteLods][kMaxPaletteBones] = {};
    uint32_t mPaletteCount[kPaletteLods] = {};
};

class AnimatedMesh final : public BStandardMesh<IStandardMesh, AnimatedMeshTemplate>,
                           public IAnimatedMesh,
                           public RefCounted {
public:
    static void initMemory();
    static void closeMemory();
    // Blocks of the class pool; null after "mem err" on the error channel when it does not exist.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    static IMemoryPool* mMemoryPool;

    explicit AnimatedMesh(AnimatedMeshTemplate& from);
    ~AnimatedMesh() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void draw(rend::IRenderView*, IRenderContext*) override {}
    void drawShadow(rend::IRenderView*, IRenderContext*) {}
    void realDraw(rend::IRenderView*, IRenderContext*) {}

    // Ignores null and the skeleton already followed; once one is followed, only a skeleton with
    // as many bones replaces it.
    void setSkeleton(anim::Skeleton* skeleton) override;
    void setTextureTransform(const Mat4& transform) override { mTextureTransform = transform; }

    anim::Skeleton* getSkeleton() const { return mSkeleton; }
    const Mat4& getTextureTransform() const { return mTextureTransform; }

private:
    Mat4 mTextureTransform = Mat4::getIdentity();
    anim::Skeleton* mSkeleton = nullptr;  // not owned
};

}  // namespace vosk::zarn::geom
