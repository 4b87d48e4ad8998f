/*
 * Stores what the script commands set on a template, writes it back as script text, and turns the
 * use-as-bone entries into skeleton and skin files. Children are referred to by index, so an entry
 * belongs to the child that was last when its command ran. Both file builders number bones by the
 * order of those entries and name them through the same helper, which is what lets a skin match
 * its skeleton. Each image is built completely in memory before its file is opened.
 */
#include "WorldObjTemplQV/AnimatedBundleTemplate.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/GeomBase/AnimatedMesh.h"
#include "Engine/Io/File.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/WorldObject/Rotation.h"
#include "WorldObjTemplQV/AnimatedBundle.h"
#include "WorldObjTemplQV/BoneNames.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

namespace {

const char* const kBoneSeparator = "rem -------------------------------------\n";
// The most bones a skeleton or skin file can number: its fields hold 16 signed bits.
constexpr size_t kMaxFileBones = INT16_MAX;

// Little-endian fields appended to a file image.
void putBytes(std::string& out, const void* data, size_t size) { out.append(static_cast<const char*>(data), size); }
void putU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
void putU16(std::string& out, uint16_t v) {
    putU8(out, uint8_t(v & 0xFF));
    putU8(out, uint8_t(v >> 8));
}
// The low half goes first, and each half is split the same way: 0x01020304 is written as the bytes
// 04 03 02 01.
void putU32(std::string& out, uint32_t v) {
    putU16(out, uint16_t(v & 0xFFFF));
    putU16(out, uint16_t(v >> 16));
}
// The float's bit pattern is copied unchanged and then written as an integer, so 1.0 (0x3F800000)
// becomes 00 00 80 3F.
void putF32(std::string& out, float v) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    putU32(out, bits);
}
void putVec3(std::string& out, const Vec3& v) {
    putF32(out, v.x);
    putF32(out, v.y);
    putF32(out, v.z);
}
// The bone's name field: its length with the closing zero byte, the name and that byte.
void putBoneName(std::string& out, int bone) {
    // Even the longest int gives "bone" plus 11 characters and the zero byte, 16 in all, so the
    // text is never cut and the length can be used for the copy below. Bone 12 gives "bone12", a
    // length field of 7 and seven bytes.
    char name[32];
    const int length = std::snprintf(name, sizeof name, "bone%d", bone);
    putU16(out, uint16_t(length + 1));
    putBytes(out, name, size_t(length) + 1);
}

// Writes the whole image to the file; false when the file cannot be made.
bool writeFile(const std::string& fileName, const std::string& image) {
    io::File file;
    if (!file.open(fileName, io::Create, io::Write, 0)) return false;
    io::safeWrite(file.getStream(), image.data(), uint32_t(image.size()));
    file.close();
    return true;
}

float distance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

AnimatedBundleTemplate::~AnimatedBundleTemplate() { delete mSkeleton; }

IObject* AnimatedBundleTemplate::createObject() const { return new AnimatedBundle(this); }

// ---- Settings ---------------------------------------------------------------------------------

void AnimatedBundleTemplate::createSkeleton(const std::string& fileName) {
    // A refused path returns before anything changes, so the earlier skeleton and its name stay in
    // place.
    if (!io::checkRemotePath("ObjectTemplate.createSkeleton", fileName)) return;
    delete mSkeleton;
    mSkeletonFileName = fileName;
    mSkeleton = loadTemplateSkeleton(fileName);
}

void AnimatedBundleTemplate::bindToSkeletonPart(const std::string& boneName) {
    // The name is resolved against the skeleton held at this moment and only the index is kept.
    // The createSkeleton line therefore has to come first, and loading another skeleton later does
    // not resolve existing bindings again.
    const int bone = boundBoneIndex(mSkeleton, boneName);
    if (bone != -1) mPartBindings.push_back({getNoTemplates() - 1, bone});
}

void AnimatedBundleTemplate::useAsBone(const Vec3& position) {
    // The position in this list becomes the bone number in the built files: the third entry is
    // "bone2". The new entry is also the one the next setBoneOriginOffset changes; until then its
    // offset is zero.
    mBoneEntries.push_back({getNoTemplates() - 1, -1, position, Vec3(0.0f, 0.0f, 0.0f)});
}

void AnimatedBundleTemplate::setBoneOriginOffset(const Vec3& offset) {
    if (!mBoneEntries.empty()) mBoneEntries.back().originOffset = offset;
}

void AnimatedBundleTemplate::addSkeletonIK(const std::string& boneName, const Vec3& position, const Vec3& rotation) {
    // Registered when new, so that two names the registry did not know yet stay two entries.
    const int16_t nameIndex = anim::BoneManager::getInstance().addBoneName(boneNameFromScript(boneName));
    Mat4 orientation = Mat4::getIdentity();
    setRotationFromYawPitchRoll(orientation, rotation.x, rotation.y, rotation.z);
    // A bone name has at most one entry. Replacing leaves childIndex and boneIndex alone, so a
    // target first added under child 2 stays with child 2 even when the command is repeated after
    // child 5.
    for (IkEntry& entry : mIkEntries) {
        if (entry.boneNameIndex != nameIndex) continue;
        entry.position = position;
        entry.orientation = orientation;
        return;
    }
    mIkEntries.push_back({nameIndex, getNoTemplates() - 1, -1, position, orientation});
}

// ---- Script form ------------------------------------------------------------------------------

bool AnimatedBundleTemplate::makeScript(io::IStream* stream) {
    if (!makeSimpleObjectScript(stream)) return false;
    std::string text;
    // The line depends on the loaded skeleton, not on the name: after a failed load the name is
    // still held but no line is written.
    if (mSkeleton != nullptr) text += "ObjectTemplate.createSkeleton " + mSkeletonFileName + "\n";
    if (mAnimatedTextureSpeed.x != 0.0f || mAnimatedTextureSpeed.y != 0.0f)
        text += "ObjectTemplate.setAnimatedTextureSpeed " + ConsoleType<Vec2>::format(mAnimatedTextureSpeed) + "\n";
    if (!text.empty() && !writeScriptText(stream, text)) return false;
    if (getNoTemplates() == 0) return true;
    if (!writeScriptText(stream, kBoneSeparator)) return false;
    for (int child = 0; child < getNoTemplates(); ++child) {
        if (!makeMemberScript(getTemplateInfo(child), stream)) return false;
        std::string bones;
        for (const BoneEntry& entry : mBoneEntries) {
            // The entries must follow their own child's lines, because on reading back useAsBone
            // takes the child added last. The offset line comes right after its useAsBone line for
            // the same reason: it changes the newest entry.
            if (entry.childIndex != child) continue;
            bones += "ObjectTemplate.useAsBone " + ConsoleType<Vec3>::format(entry.position) + "\n";
            bones += "ObjectTemplate.setBoneOriginOffset " + ConsoleType<Vec3>::format(entry.originOffset) + "\n";
        }
        if (!bones.empty() && !writeScriptText(stream, bones)) return false;
    }
    return writeScriptText(stream, kBoneSeparator);
}

// ---- Skeleton and skin files --------------------------------------------------------------------

void AnimatedBundleTemplate::buildSkeleton(const std::string& fileName) {
    if (!io::checkRemotePath("ObjectTemplate.buildSkeleton", fileName)) return;
    // The skeleton reader and the skins name a bone in 16 signed bits: more would wrap.
    if (mBoneEntries.size() > kMaxFileBones) {
        streamWarning() << "buildSkeleton, too many bones: " << mBoneEntries.size();
        return;
    }
    std::string image;
    putU32(image, 1);
    putU32(image, uint32_t(mBoneEntries.size()));
    for (size_t bone = 0; bone < mBoneEntries.size(); ++bone) {
        putBoneName(image, int(bone));
        // Every bone is written as a root, so no placement in the file depends on another bone.
        putU16(image, anim::Skeleton::kNoParent);
        const Mat4& m = getTransformation(mBoneEntries[bone].childIndex);
        // Twelve floats per bone: rows 0 to 3 of column 0, then of columns 1 and 2. Column 3 is
        // not written.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 4; ++row) putF32(image, m(row, column));
    }
    if (!writeFile(fileName, image)) return;
    streamWarning() << "buildSkeleton. nBones=" << mBoneEntries.size();
}

void AnimatedBundleTemplate::buildSkin(const std::string& meshTemplate, const std::string& fileName) {
    if (!io::checkRemotePath("ObjectTemplate.buildSkin", fileName)) return;
    // A name "kind:file" makes the geometry manager load that mesh file: it is a path as well.
    const size_t kind = meshTemplate.find(':');
    if (kind != std::string::npos && !io::checkRemotePath("ObjectTemplate.buildSkin", meshTemplate.substr(kind + 1)))
        return;
    // Without a geometry manager the lookup counts as not found and ends in the same warning.
    geom::IGeometryTemplate* found =
        geom::geometryTemplateManager != nullptr ? geom::geometryTemplateManager->getTemplate(meshTemplate) : nullptr;
    if (found == nullptr) {
        streamWarning() << "buildSkin, template not found: " << meshTemplate;
        return;
    }
    // The static_cast below checks nothing itself, so the class id has to be compared before it.
    if (found->getClassID() != geom::CID_AnimatedMeshTemplate) {
        streamWarning() << "buildSkin, not an animatedMesh.";
        return;
    }
    std::vector<Vec3> vertices;
    if (!static_cast<geom::AnimatedMeshTemplate*>(found)->getVertexData(vertices)) {
        streamWarning() << "buildSkin failed";
        return;
    }
    streamWarning() << "numVers:" << vertices.size();
    // A record names its bone in 16 signed bits: more entries would write bones the file cannot hold.
    if (mBoneEntries.size() > kMaxFileBones) {
        streamWarning() << "buildSkin, too many bones: " << mBoneEntries.size();
        return;
    }

    // The records are collected apart from the image because their count precedes them in the file
    // and is known only after the loop. A vertex with no bone in range gets no record, so the
    // count can be lower than the number of vertices.
    std::string records;
    uint32_t skinned = 0;
    for (const Vec3& v : vertices) {
        for (size_t bone = 0; bone < mBoneEntries.size(); ++bone) {
            const BoneEntry& entry = mBoneEntries[bone];
            const Vec3 p = getPosition(entry.childIndex);
            // The limit itself is out of range: at the default 0.5 a vertex exactly 0.5 away is
            // skipped. Written as a negated "less than", the test also skips a distance that is
            // not a number.
            if (!(distance(p, v) < mCheckBoneDistance)) continue;
            const Vec3 relative(v.x - p.x, v.y - p.y, v.z - p.z);
            // The entry's position is subtracted for vertices above the child's height less the
            // origin offset, and added for the others. With p.y 2, offset 0.25 and position.y 0.3
            // the border is 1.75: v.y 1.8 gives -0.2 - 0.3 = -0.5, while v.y 1.6 gives -0.4 + 0.3
            // = -0.1.
            const float sign = p.y - entry.originOffset.y < v.y ? -1.0f : 1.0f;
            putVec3(records, v);
            putU8(records, 1);
            putU16(records, uint16_t(bone));
            putF32(records, 1.0f);
            putVec3(records, Vec3(relative.x + sign * entry.position.x, relative.y + sign * entry.position.y,
                                  relative.z + sign * entry.position.z));
            ++skinned;
            // The first entry in range wins, not the nearest: with the default distance, a vertex
            // 0.4 from entry 0 and 0.1 from entry 1 goes to bone 0. Entry order therefore decides
            // where ranges overlap.
            break;
        }
    }
    std::string image;
    putU32(image, 1);
    putU32(image, skinned);
    image += records;
    // The name table follows entry order, so the bone number in a record is also its place in this
    // table.
    putU16(image, uint16_t(mBoneEntries.size()));
    for (size_t bone = 0; bone < mBoneEntries.size(); ++bone) putBoneName(image, int(bone));
    if (!writeFile(fileName, image)) return;
    streamWarning() << "nSkinnedVers:" << skinned;
    streamWarning() << "NumB=" << mBoneEntries.size();
    streamWarning() << "SkinFile create ok:" << fileName;
}

}  // namespace vosk::zarn::world
