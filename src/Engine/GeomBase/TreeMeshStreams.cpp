// Tree blocks (copy rules) and the stored forms of block lists and tree vertex arrays.
#include <utility>

#include "Engine/GeomBase/TreeMesh.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/StreamUtil.h"

namespace vosk::zarn::geom {

using Block = TreeMeshTemplate::Block;

// The copied pointer is a second holder of the same texture, so it takes a reference of its own;
// without it two destructors would release a single reference.
Block::Block(const Block& other)
    : value1(other.value1), value2(other.value2), textureName(other.textureName), texture(other.texture) {
    if (texture != nullptr) texture->addRef();
}

// A move hands the reference over: the source is left with a null texture, so its destructor
// releases nothing and the count stays the same. Being noexcept lets a growing std::vector move
// its blocks instead of copying them.
Block::Block(Block&& other) noexcept
    : value1(other.value1), value2(other.value2), textureName(std::move(other.textureName)),
      texture(std::exchange(other.texture, nullptr)) {}

Block& Block::operator=(const Block& other) {
    if (this == &other) return *this;
    // The new texture is referenced before the old one is released. Both may be the same object,
    // and releasing first could destroy it while this block still needs it.
    if (other.texture != nullptr) other.texture->addRef();
    if (texture != nullptr) texture->release();
    value1 = other.value1;
    value2 = other.value2;
    textureName = other.textureName;
    texture = other.texture;
    return *this;
}

Block& Block::operator=(Block&& other) noexcept {
    if (this == &other) return *this;
    if (texture != nullptr) texture->release();
    value1 = other.value1;
    value2 = other.value2;
    textureName = std::move(other.textureName);
    texture = std::exchange(other.texture, nullptr);
    return *this;
}

Block::~Block() {
    if (texture != nullptr) texture->release();
}

}  // namespace vosk::zarn::geom

namespace vosk::zarn::io {

// The offsets are running sums of the field sizes: two 12-byte vectors, a 4-byte colour, then four
// floats, the last at 40 and ending at 44. decode() mirrors them, so a layout change must be made
// in both and in kStoredSize.
void BlockElement<geom::VertexDifNormal2SetTex2D>::encode(const geom::VertexDifNormal2SetTex2D& v, uint8_t* out) {
    BlockElement<Vec3>::encode(v.position, out);
    BlockElement<Vec3>::encode(v.normal, out + 12);
    BlockElement<uint32_t>::encode(v.diffuse, out + 24);
    BlockElement<float>::encode(v.tex0.x, out + 28);
    BlockElement<float>::encode(v.tex0.y, out + 32);
    BlockElement<float>::encode(v.tex1.x, out + 36);
    BlockElement<float>::encode(v.tex1.y, out + 40);
}

void BlockElement<geom::VertexDifNormal2SetTex2D>::decode(const uint8_t* in, geom::VertexDifNormal2SetTex2D& v) {
    BlockElement<Vec3>::decode(in, v.position);
    BlockElement<Vec3>::decode(in + 12, v.normal);
    BlockElement<uint32_t>::decode(in + 24, v.diffuse);
    BlockElement<float>::decode(in + 28, v.tex0.x);
    BlockElement<float>::decode(in + 32, v.tex0.y);
    BlockElement<float>::decode(in + 36, v.tex1.x);
    BlockElement<float>::decode(in + 40, v.tex1.y);
}

bool write(IStream* stream, const std::vector<geom::TreeMeshTemplate::Block>& blocks) {
    bool whole = safeWrite(stream, static_cast<uint32_t>(blocks.size()));
    for (const geom::TreeMeshTemplate::Block& b : blocks) {
        // The write stands left of "&& whole" so that it is still attempted after an earlier one
        // has failed; the other way round the short circuit would skip it.
        whole = safeWrite(stream, b.value1) && whole;
        whole = safeWrite(stream, b.value2) && whole;
        whole = safeWrite(stream, static_cast<int32_t>(b.textureName.size())) && whole;
        if (!b.textureName.empty())
            whole = stream->write(b.textureName.data(), static_cast<uint32_t>(b.textureName.size())) ==
                        b.textureName.size() &&
                    whole;
    }
    return whole;
}

bool read(IStream* stream, std::vector<geom::TreeMeshTemplate::Block>& blocks, std::string* why) {
    auto fail = [why](std::string text) {
        if (why != nullptr) *why = std::move(text);
        return false;
    };
    // The count is widened to 64 bits before it is multiplied. In 32 bits 357913942 * 12, which is
    // 4294967304, would wrap to 8 and pass the check.
    uint32_t count = 0;
    if (!safeRead(stream, count)) return fail("ends before its count");
    // Each block is at least its two values and its name length: 12 bytes.
    if (uint64_t(count) * 12 > stream->getAvailableBytes())
        return fail("counts " + std::to_string(count) + " blocks, more than the file holds");
    struct Read {
        uint32_t value1 = 0, value2 = 0;
        std::string name;
    };
    std::vector<Read> read(count);
    for (uint32_t i = 0; i < count; ++i) {
        Read& r = read[i];
        int32_t length = 0;
        // The length is signed, so a negative one is refused before the cast turns it into a huge
        // unsigned number. The bytes left are asked for again at each name, as earlier blocks have
        // used some up.
        if (!safeRead(stream, r.value1) || !safeRead(stream, r.value2) || !safeRead(stream, length) || length < 0 ||
            uint64_t(length) > stream->getAvailableBytes())
            return fail("block " + std::to_string(i) + " is cut short or names more characters than the file holds");
        r.name.resize(size_t(length));
        if (length > 0 && stream->read(r.name.data(), uint32_t(length)) != uint32_t(length))
            return fail("block " + std::to_string(i) + " is cut short or names more characters than the file holds");
    }
    // From here on nothing is read from the stream, so a bad block cannot leave the caller's list
    // half replaced.
    blocks.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        blocks[i].value1 = read[i].value1;
        blocks[i].value2 = read[i].value2;
        blocks[i].textureName = std::move(read[i].name);
    }
    return true;
}

}  // namespace vosk::zarn::io
