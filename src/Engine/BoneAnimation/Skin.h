#pragma once
// A skin: the vertices of an animated model with the bones that move each of them, read from a
// skin file. Every vertex keeps at most two influences after loading, heaviest first, each with
// its weight and the vertex's position in that bone's space. The first skeleton a skin meets maps
// its bones to that skeleton's bone positions for good; a posed skeleton then gives the blended
// vertex positions.
//
// Skin file (little-endian): u32 version (1), i32 vertex count V, V vertex records (3 f32 position,
// u8 influence count n, n influence records of u16 bone (an index into this file's bone names),
// f32 weight, 3 f32 offset), u16 bone count K, K names (u16 length L of at most 256, L bytes; the
// name ends at the first zero byte or at the field's end).
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::anim {

using zarn::Vec3;

class Skeleton;

class Skin {
public:
    // Entries of the skeleton bone positions: not looked up yet, and a bone the skeleton lacks.
    static constexpr uint16_t kNotMapped = 0xFFFF;
    static constexpr uint16_t kNotInSkeleton = 0xFFFE;
    // The most influences a vertex takes while loading, and the most it keeps.
    static constexpr size_t kMaxInfluences = 4;
    static constexpr size_t kKeptInfluences = 2;
    // Influences lighter than this count only when a vertex has no heavier one.
    static constexpr float kLightWeight = 0.01f;
    // The longest bone name field.
    static constexpr int kMaxNameBytes = 256;
    // What the memory report counts per vertex slot.
    static constexpr unsigned kReportedBytesPerVertex = 100;

    // One bone's pull on a vertex. `bone` is an index into the skin's bone names until the skin is
    // mapped, then the skeleton bone position (kNotInSkeleton when the skeleton lacks the bone).
    struct BoneInfluense {
        uint16_t bone = 0;
        float weight = 0.0f;
        Vec3 offset{0.0f, 0.0f, 0.0f};  // the vertex in the bone's space
    };
    // A vertex: its bind-pose position and its influences.
    struct VerBlend {
        Vec3 position{0.0f, 0.0f, 0.0f};
        std::vector<BoneInfluense> influences;
    };

    // Reads the skin from `stream`, or, when that is null, from the file of that name through the
    // file layer. *ok (when given) is true only when the file was read whole and sound; otherwise
    // the skin stays empty.
    Skin(const std::string& fileName, bool* ok, zarn::io::IStream* stream);
    // Takes the skin's size back out of the memory report.
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // The file name once the skin loaded.
    const std::string& getName() const { return mName; }
    bool isMapped() const { return mMapped; }
    // The vertices, mapped first against `skeleton` when the skin is not mapped yet (a null
    // skeleton maps nothing).
    const std::vector<VerBlend>& getVertexInformation(const Skeleton* skeleton);
    // The skeleton bone position of each skin bone, and the registry index of each skin bone's
    // name (-1 for a name the registry does not hold; emptied by the mapping).
    const std::vector<uint16_t>& getSkeletonBonePositions() const { return mSkeletonBonePositions; }
    const std::vector<int16_t>& getBoneNames() const { return mBoneNames; }
    // The bytes the memory report holds for this skin.
    unsigned getReportedBytes() const { return mReportedBytes; }

    // The positions of the listed vertices under the skeleton's absolute transforms, one per
    // listed vertex in `out`: the first influence alone with `firstBoneOnly`, else the weighted
    // sum of the influences (a single influence without its weight). An influence on a bone the
    // skeleton lacks adds nothing, so a vertex without usable influences gives (0, 0, 0). False
    // when the skin cannot be mapped, without a list ("not supported"), for an empty list, and
    // when a listed number is not a vertex of the skin (its entry is then (0, 0, 0)).
    bool getBlendedVertices(const Skeleton* skeleton, std::vector<Vec3>& out, const std::vector<uint32_t>* vertices,
                            bool firstBoneOnly);

private:
    // The highest bone index of any influence record read, and where it first came.
    struct BoneRecord {
        bool seen = false;
        uint16_t bone = 0;
        size_t vertex = 0;
        size_t record = 0;
    };
    // Reads everything after the version; false, with the reason, when the file is not sound.
    bool readBody(zarn::io::IStream* stream, const std::string& fileName, std::string& reason);
    // Reads the `count` influence records of a vertex and sorts them into it as they come.
    bool readInfluences(zarn::io::IStream* stream, const std::string& fileName, VerBlend& vertex, uint8_t count,
                        size_t vertexNumber, BoneRecord& highest, std::string& reason);
    void map(const Skeleton& skeleton);
    void clear();

    std::string mName;
    bool mMapped = false;
    std::vector<uint16_t> mSkeletonBonePositions;
    std::vector<int16_t> mBoneNames;
    std::vector<std::string> mBoneNameTexts;  // as written, for the mapping's warning; emptied with it
    std::vector<VerBlend> mVertices;
    unsigned mReportedBytes = 0;
};

}  // namespace vosk::anim
