/*
 * Loads a skin, whose vertices each hang on bones through weighted offsets, and computes vertex
 * positions from a posed skeleton. The file numbers bones by its own name list; the first call
 * that brings a skeleton rewrites those numbers in place into skeleton positions, once for the
 * life of the skin. Skeletons passed later therefore need the same bone order as the first.
 * Blending reads the bones' absolute matrices as they stand, so the skeleton has to be posed
 * beforehand. A file that fails any check leaves the skin empty.
 */
#include "Engine/BoneAnimation/Skin.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/Io/File.h"
#include "Engine/Io/StreamUtil.h"

namespace vosk::anim {

namespace {

constexpr uint32_t kSkinVersion = 1;
// The fewest bytes a vertex record takes: its position and its influence count.
constexpr uint64_t kMinSkinVertexBytes = 3 * 4 + 1;

// The light influences of the vertex being read, in file order: one list for every skin, emptied
// for each vertex (main thread only).
std::vector<Skin::BoneInfluense>& lightInfluences() {
    // Being static, the list keeps its capacity from one vertex to the next, which saves an
    // allocation per vertex.
    static std::vector<Skin::BoneInfluense> list;
    return list;
}

// Stops at the first value that cannot be read, leaving the remaining components as they were.
bool readSkinVec3(zarn::io::IStream* stream, Vec3& v) {
    return zarn::io::safeRead(stream, v.x) && zarn::io::safeRead(stream, v.y) && zarn::io::safeRead(stream, v.z);
}

// offset as a point under m: x row 0 + y row 1 + z row 2 + row 3.
Vec3 placedByBone(const Vec3& offset, const zarn::Mat4& m) {
    // With unturned axes and row 3 at (5, 0, 0), the offset (1, 2, 3) lands at (6, 2, 3).
    return Vec3(offset.x * m(0, 0) + offset.y * m(1, 0) + offset.z * m(2, 0) + m(3, 0),
                offset.x * m(0, 1) + offset.y * m(1, 1) + offset.z * m(2, 1) + m(3, 1),
                offset.x * m(0, 2) + offset.y * m(1, 2) + offset.z * m(2, 2) + m(3, 2));
}

}  // namespace

// ---- Loading -------------------------------------------------------------------------------------

Skin::Skin(const std::string& fileName, bool* ok, zarn::io::IStream* stream) {
    if (ok != nullptr) *ok = false;
    zarn::io::File file;
    if (stream == nullptr) {
        if (!file.open(fileName, zarn::io::Open, zarn::io::Read, 0)) {
            zarn::streamWarning() << "skin file not found" << '"' << fileName << '"';
            return;
        }
        stream = file.getStream();
    }
    uint32_t version = 0;
    std::string reason;
    if (!zarn::io::safeRead(stream, version)) {
        reason = "the file ends before its version";
    } else if (version != kSkinVersion) {
        zarn::streamWarning() << "Skin file " << fileName << "wrong file version " << version << "\n";
        return;
    } else if (readBody(stream, fileName, reason)) {
        // Set only after a successful read; the destructor passes the same name and byte count
        // back when it unregisters.
        mName = fileName;
        if (ok != nullptr) *ok = true;
        // An estimate: each vertex counts with a fixed figure, whatever number of influences it
        // holds. It is summed in 64 bits and capped, so that a huge skin cannot wrap round to a
        // small number.
        const uint64_t bytes = sizeof(Skin) + mName.size() + mSkeletonBonePositions.size() * sizeof(uint16_t) +
                               mBoneNames.size() * sizeof(int16_t) +
                               uint64_t(kReportedBytesPerVertex) * mVertices.size();
        mReportedBytes = static_cast<unsigned>(std::min<uint64_t>(bytes, std::numeric_limits<unsigned>::max()));
        zarn::MemoryInfoCenter::registerMemory("BoneAnimation", "Skin", mName, mReportedBytes);
        return;
    }
    // Drops the vertices and names read before the failure, so that no half-loaded skin can be
    // blended.
    clear();
    zarn::streamError() << "Skin file " << fileName << " refused: " << reason;
}

Skin::~Skin() {
    if (mReportedBytes != 0) zarn::MemoryInfoCenter::unregisterMemory("BoneAnimation", "Skin", mName, mReportedBytes);
}

void Skin::clear() {
    mVertices.clear();
    mSkeletonBonePositions.clear();
    mBoneNames.clear();
    mBoneNameTexts.clear();
}

bool Skin::readBody(zarn::io::IStream* stream, const std::string& fileName, std::string& reason) {
    int32_t count = 0;
    if (!zarn::io::safeRead(stream, count)) {
        reason = "the file ends before its vertex count";
        return false;
    }
    if (count < 0) {
        reason = "vertex count " + std::to_string(count) + " is negative";
        return false;
    }
    // Each record takes at least its position and influence count: a count the bytes left cannot
    // hold is refused before anything is made for it.
    const uint64_t left = stream->getAvailableBytes();
    // A record takes at least 13 bytes, so 1000 vertices need 13000. The 64-bit product cannot
    // overflow, even for the largest count.
    const uint64_t needed = uint64_t(count) * kMinSkinVertexBytes;
    if (needed > left) {
        reason = "vertex count " + std::to_string(count) + " needs at least " + std::to_string(needed) + " bytes, " +
                 std::to_string(left) + " are left";
        return false;
    }
    mVertices.resize(static_cast<size_t>(count));
    // The bone names follow the vertices in the file, so bone numbers cannot be checked while they
    // are read. Remembering the highest one lets a single comparison at the end cover them all.
    BoneRecord highest;
    for (size_t i = 0; i < mVertices.size(); ++i) {
        VerBlend& vertex = mVertices[i];
        uint8_t n = 0;
        if (!readSkinVec3(stream, vertex.position) || !zarn::io::safeRead(stream, n)) {
            reason = "vertex " + std::to_string(i) + ": the file ends inside its position or influence count";
            return false;
        }
        const float position[3] = {vertex.position.x, vertex.position.y, vertex.position.z};
        if (!zarn::allFinite(position, 3)) {
            reason = "vertex " + std::to_string(i) + ": its position holds a value that is not a finite number";
            return false;
        }
        // Reported but accepted: the vertex stays in the list, so the numbers of later vertices do
        // not shift, and blending puts it at the origin.
        if (n == 0)
            zarn::streamError() << "Skin " << fileName << " contains a vertex that doesn't connect to any bone.";
        if (!readInfluences(stream, fileName, vertex, n, i, highest, reason)) return false;
    }
    uint16_t boneCount = 0;
    if (!zarn::io::safeRead(stream, boneCount)) {
        reason = "the file ends before its bone count";
        return false;
    }
    // Three parallel lists, each indexed by the file's own bone number.
    mSkeletonBonePositions.reserve(boneCount);
    mBoneNames.reserve(boneCount);
    mBoneNameTexts.reserve(boneCount);
    for (int b = 0; b < boneCount; ++b) {
        const std::string at = "bone name " + std::to_string(b) + ": ";
        uint16_t length = 0;
        if (!zarn::io::safeRead(stream, length)) {
            reason = at + "the file ends before it";
            return false;
        }
        if (length > kMaxNameBytes) {
            reason = at + "its " + std::to_string(length) + " bytes are more than " + std::to_string(kMaxNameBytes);
            return false;
        }
        char field[kMaxNameBytes];
        if (!zarn::io::safeRead(stream, field, length)) {
            reason = at + "the file ends inside it";
            return false;
        }
        // The text ends at the first zero byte, or at length when there is none.
        std::string name(field, strnlen(field, length));
        mSkeletonBonePositions.push_back(kNotMapped);
        // Looks the name up without registering it, so the skeleton that brings the names has to
        // be loaded before the skin. An unknown name is stored as -1.
        mBoneNames.push_back(BoneManager::getInstance().getBoneNameIndex(name));
        mBoneNameTexts.push_back(std::move(name));
    }
    // With 20 names the numbers 0 to 19 are valid and 20 is refused. The seen flag tells a file
    // without influences, which may have no names either, from one that uses bone 0.
    if (highest.seen && highest.bone >= boneCount) {
        reason = "vertex " + std::to_string(highest.vertex) + ", influence " + std::to_string(highest.record) +
                 ": bone " + std::to_string(highest.bone) + " is not below the file's " + std::to_string(boneCount) +
                 " bone names";
        return false;
    }
    return true;
}

bool Skin::readInfluences(zarn::io::IStream* stream, const std::string& fileName, VerBlend& vertex, uint8_t count,
                          size_t vertexNumber, BoneRecord& highest, std::string& reason) {
    std::vector<BoneInfluense>& light = lightInfluences();
    light.clear();
    std::vector<BoneInfluense>& influences = vertex.influences;
    // Once set, the remaining records are still read, because the next vertex starts after the
    // last of them in the stream.
    bool full = false;
    // Takes one influence; the vertex is full at the fourth.
    auto take = [&](std::vector<BoneInfluense>::iterator where, const BoneInfluense& influence) {
        influences.insert(where, influence);
        if (influences.size() < kMaxInfluences) return;
        full = true;
        zarn::streamWarning() << fileName << ", max 4 bones per vertex in skin, this skin=" << int(count);
    };
    for (int r = 0; r < count; ++r) {
        BoneInfluense influence;
        if (!zarn::io::safeRead(stream, influence.bone) || !zarn::io::safeRead(stream, influence.weight) ||
            !readSkinVec3(stream, influence.offset)) {
            reason = "vertex " + std::to_string(vertexNumber) + ", influence " + std::to_string(r) +
                     ": the file ends inside it";
            return false;
        }
        const float values[4] = {influence.weight, influence.offset.x, influence.offset.y, influence.offset.z};
        if (!zarn::allFinite(values, 4)) {
            reason = "vertex " + std::to_string(vertexNumber) + ", influence " + std::to_string(r) +
                     ": its weight or offset holds a value that is not a finite number";
            return false;
        }
        // Done before the skipping below, so an influence that is then dropped still has its bone
        // number checked. The strict comparison keeps the first record with the highest number for
        // the error text.
        if (!highest.seen || influence.bone > highest.bone) highest = {true, influence.bone, vertexNumber, size_t(r)};
        if (full) continue;  // read and ignored
        // Set aside, not discarded: light influences are used when the vertex turns out to have no
        // heavier one.
        if (influence.weight < kLightWeight) {
            light.push_back(influence);
            continue;
        }
        // Before the first lighter one: heavier first, equal weights in file order.
        take(std::find_if(influences.begin(), influences.end(),
                          [&](const BoneInfluense& in) { return in.weight < influence.weight; }),
             influence);
    }
    // Nothing here means that each record was light, so count equals the size of the light list:
    // two of them get 0.5 each. For a count of 0 that list is empty and the division is never
    // reached.
    if (influences.empty()) {
        // Taken by value, because the weight is replaced before the influence is stored.
        for (BoneInfluense influence : light) {
            if (full) break;
            influence.weight = 1.0f / static_cast<float>(count);
            take(influences.end(), influence);
        }
    }
    light.clear();
    // The list is sorted heaviest first, so the cut drops the lightest. If it holds 0.5, 0.3 and
    // 0.2 and two are kept, the first becomes 1 - 0.3 = 0.7 and the sum is 1 again. Shorter lists
    // keep their weights as read.
    if (influences.size() > kKeptInfluences) {
        influences.resize(kKeptInfluences);
        influences[0].weight = 1.0f - influences[1].weight;
    }
    return true;
}

// ---- Mapping and blending ------------------------------------------------------------------------

const std::vector<Skin::VerBlend>& Skin::getVertexInformation(const Skeleton* skeleton) {
    // Without a skeleton, and before any mapping, the influences returned still carry the file's
    // bone numbers.
    if (!mMapped && skeleton != nullptr) map(*skeleton);
    return mVertices;
}

void Skin::map(const Skeleton& skeleton) {
    for (VerBlend& vertex : mVertices) {
        for (BoneInfluense& influence : vertex.influences) {
            // Up to this point a file bone number, afterwards a skeleton position. A second run
            // would take positions for file numbers, which is why mMapped guards both calls.
            const uint16_t k = influence.bone;
            // The loader keeps only influences on the file's own bones.
            if (k >= mSkeletonBonePositions.size()) {
                influence.bone = kNotInSkeleton;
                continue;
            }
            uint16_t& position = mSkeletonBonePositions[k];
            // The name is looked up the first time an influence uses this bone and the result is
            // kept, so a missing bone is warned about once, not once per vertex. Bones without
            // influences are not looked up.
            if (position == kNotMapped) {
                const int32_t found = skeleton.getBoneIndex(mBoneNames[k]);
                if (found < 0) {
                    zarn::streamWarning() << "bone not found: " << '"' << mBoneNameTexts[k] << '"'
                                          << " in skinfile:" << mName << " skeletonfile:" << skeleton.getName();
                    position = kNotInSkeleton;
                } else {
                    // Fits, because a skeleton holds at most kMaxBones bones.
                    position = static_cast<uint16_t>(found);
                }
            }
            influence.bone = position;
        }
    }
    mMapped = true;
    // The names serve only the lookup above, which does not run again, so their memory is given
    // back.
    mBoneNames.clear();
    mBoneNameTexts.clear();
}

bool Skin::getBlendedVertices(const Skeleton* skeleton, std::vector<Vec3>& out, const std::vector<uint32_t>* vertices,
                              bool firstBoneOnly) {
    if (skeleton == nullptr) return false;
    if (!mMapped) map(*skeleton);
    if (vertices == nullptr) {
        zarn::streamError() << "not supported";
        return false;
    }
    // Resized before the empty test, so an empty request also empties out, though it returns
    // false.
    out.resize(vertices->size());
    if (vertices->empty()) return false;
    const int bones = skeleton->getBoneCount();
    // One influence's pull, nothing for a bone the skeleton lacks.
    auto pull = [&](const BoneInfluense& influence, Vec3& into) {
        if (influence.bone >= bones) return false;
        into = placedByBone(influence.offset, skeleton->getBone(influence.bone).absoluteMatrix);
        return true;
    };
    // Becomes false only for a vertex number outside the skin. A bone missing from the skeleton
    // leaves the result true.
    bool all = true;
    for (size_t k = 0; k < vertices->size(); ++k) {
        Vec3& result = out[k];
        // This origin stays as the answer for an unknown vertex, for one without influences and
        // for one whose bones are missing.
        result = Vec3(0.0f, 0.0f, 0.0f);
        const uint32_t number = (*vertices)[k];
        if (number >= mVertices.size()) {
            all = false;
            continue;
        }
        const std::vector<BoneInfluense>& influences = mVertices[number].influences;
        if (influences.empty()) continue;
        // The one influence used here places the vertex fully, and its weight is not applied. For
        // firstBoneOnly that is the first in the list, the heaviest when the list was sorted by
        // weight.
        if (firstBoneOnly || influences.size() == 1) {
            pull(influences[0], result);
            continue;
        }
        // Counts down to 0 without the unsigned index wrapping below it: for two influences i is
        // 1, then 0. Weights 0.7 and 0.3 with bone results (10, 0, 0) and (0, 0, 0) give (7, 0,
        // 0).
        for (size_t i = influences.size(); i-- > 0;) {
            Vec3 p;
            if (!pull(influences[i], p)) continue;
            p *= influences[i].weight;
            result += p;
        }
    }
    return all;
}

}  // namespace vosk::anim
