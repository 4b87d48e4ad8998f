/*
 * Turns renderer values into text and back, shares that code between the renderer's and the
 * console's namespaces, and guards the named shader parameters against an absent shader manager.
 * The helpers in namespace text work on plain uint32_t values by searching the fixed tables; the
 * stream operators convert to and from the enum types around them. Readers take
 * whitespace-separated words, and what an unrecognised word yields differs by type. Textures and
 * scale filters have no table: the texture manager and the class manager resolve their names.
 */
#include "Engine/Rend/RendText.h"

#include <iterator>

#include "Engine/Core/ClassManager.h"

namespace vosk::zarn::rend {

namespace {

const char* const kMultiSampleTexts[16] = {"MSMNone",
                                           "MSM2SamplesMultiSampleLinear",
                                           "MSM2SamplesMultiSampleLinearQuinCunx",
                                           "MSM2SamplesSuperSampleHorizontalLinear",
                                           "MSM2SamplesSuperSampleVerticalLinear",
                                           "MSM4SamplesMultiSampleLinear",
                                           "MSM4SamplesMultiSampleGaussian",
                                           "MSM4SamplesSuperSampleLinear",
                                           "MSM4SamplesSuperSampleGaussian",
                                           "MSM9SamplesMultiSampleGaussian",
                                           "MSM9SamplesSuperSampleGaussian",
                                           "MSMPrefilterDefault",
                                           "MSMPrefilter_XRGB_1555",
                                           "MSMPrefilter_RGB_565",
                                           "MSMPrefilter_XRBG_8888",
                                           "MSMPrefilter_ARGB_8888"};  // the text of 1 << i

const char* const kDeviceBehaviourTexts[4] = {"DBMHardwareVertexProcessing", "DBMMixedVertexProcessing",
                                              "DBMPureDevice", "DBMSoftwareVertexProcessing"};  // 1 to 4

// The texts of 1 to 16; 11 has none.
const char* const kTextureFormatTexts[16] = {"RGB 888", "ARGB 8888", "XRGB 8888", "ARGB 4444", "ARGB 1555", "RGB 565",
                                             "RGB 555", "Alpha 8",   "Lum 8",     "Pal 8",     nullptr,     "DXT1",
                                             "DXT2",    "DXT3",      "DXT4",      "DXT5"};

constexpr const char* kScaleFilterPrefix = "vosk.zarn.rend.ScaleFilter.";

}  // namespace

// The writers and readers shared by both namespaces.
namespace text {

// Writes nothing when mode is not a single bit from 1 to 32768; MSMUnknown, 65536, therefore
// produces no text.
void writeMultiSample(std::ostream& out, uint32_t mode) {
    for (int i = 0; i < 16; ++i)
        if (mode == (1u << i)) out << kMultiSampleTexts[i];
}

void readMultiSample(std::istream& in, uint32_t& mode) {
    std::string word;
    in >> word;
    // Set before the search so that an unknown word yields MSMUnknown instead of keeping the
    // caller's old mode.
    mode = MSMUnknown;
    for (int i = 0; i < 16; ++i)
        if (word == kMultiSampleTexts[i]) mode = 1u << i;
}

void writeDeviceBehaviour(std::ostream& out, uint32_t mode) {
    // The lower bound matters because mode is unsigned: 0 - 1 would wrap to a huge index. Values
    // outside 1 to 4 write nothing.
    if (mode >= 1 && mode <= 4) out << kDeviceBehaviourTexts[mode - 1];
}

// An unknown word leaves mode as the caller passed it, unlike the multisample and texture format
// readers, which fall back to a fixed value.
void readDeviceBehaviour(std::istream& in, uint32_t& mode) {
    std::string word;
    in >> word;
    for (uint32_t i = 0; i < 4; ++i)
        if (word == kDeviceBehaviourTexts[i]) mode = i + 1;
}

void writeTextureFormat(std::ostream& out, uint32_t format) {
    // Format 11 passes the range check but has a null entry, so it ends in the same fallback text
    // as 0 or 17.
    const char* t = format >= 1 && format <= 16 ? kTextureFormatTexts[format - 1] : nullptr;
    out << (t != nullptr ? t : "Unknown format");
}

// A text with a blank is two words: a first word that begins such a text takes the next word too.
void readTextureFormat(std::istream& in, uint32_t& format) {
    std::string word;
    in >> word;
    bool firstOfTwo = false;
    for (const char* t : kTextureFormatTexts) {
        // The null entry for 11 must be skipped, since building a std::string from a null pointer
        // is undefined.
        if (t == nullptr) continue;
        const std::string text(t);
        const size_t blank = text.find(' ');
        // True only when word equals the whole part before the blank: RGB begins "RGB 888", RG
        // does not match, and DXT1 has no blank, so it stays one word.
        if (blank != std::string::npos && text.compare(0, blank, word) == 0 && blank == word.size()) firstOfTwo = true;
    }
    if (firstOfTwo) {
        std::string second;
        // The second word is consumed even if the pair turns out unknown, such as RGB 999. If the
        // stream ends here, word keeps only its first part, which matches no full text.
        if (in >> second) word += " " + second;
    }
    // Unrecognised text reads as format 1, RGB 888; the value passed in is not kept.
    format = 1;
    for (uint32_t i = 0; i < 16; ++i)
        if (kTextureFormatTexts[i] != nullptr && word == kTextureFormatTexts[i]) format = i + 1;
}

// The word completes a class name under kScaleFilterPrefix, and the class manager is asked for an
// instance of it. filter is overwritten in every case, with null when there is no class manager;
// nothing here releases the object it pointed to before.
void readScaleFilter(std::istream& in, IScaleFilter*& filter) {
    std::string word;
    in >> word;
    IBase* made = classManager != nullptr
                      ? classManager->createInstance(kScaleFilterPrefix + word, IID_IScaleFilter, nullptr)
                      : nullptr;
    filter = static_cast<IScaleFilter*>(made);
}

void readTexture(std::istream& in, ITexture*& texture) {
    std::string word;
    in >> word;
    texture = textureManager != nullptr ? textureManager->findTexture(word) : nullptr;
}

void writeNamedTexture(std::ostream& out, ITexture* texture) {
    std::string name;
    // The null test must come first. The name is written only when the manager reports success.
    if (textureManager != nullptr && textureManager->getTextureName(texture, name))
        out << name;
    else
        out << "Unknown Texture";
}

}  // namespace text

// Without this overload the unscoped enum would convert to an integer and print as a number.
std::ostream& operator<<(std::ostream& out, MultiSampleMode mode) {
    text::writeMultiSample(out, mode);
    return out;
}
std::ostream& operator<<(std::ostream& out, DeviceBehaviourMode mode) {
    text::writeDeviceBehaviour(out, mode);
    return out;
}
std::ostream& operator<<(std::ostream& out, TextureFormat format) {
    text::writeTextureFormat(out, format);
    return out;
}
std::ostream& operator<<(std::ostream& out, IScaleFilter*) { return out; }
std::ostream& operator<<(std::ostream& out, ITexture* texture) {
    // Null is settled here before the manager is consulted; the console's form has no such test.
    // With no manager, a null texture prints Null Texture here and Unknown Texture there.
    if (texture == nullptr)
        out << "Null Texture";
    else
        text::writeNamedTexture(out, texture);
    return out;
}

std::istream& operator>>(std::istream& in, MultiSampleMode& mode) {
    uint32_t v = mode;
    text::readMultiSample(in, v);
    mode = MultiSampleMode(v);
    return in;
}
std::istream& operator>>(std::istream& in, DeviceBehaviourMode& mode) {
    // Seeding v with the current mode matters here: readDeviceBehaviour leaves it alone for an
    // unknown word, and the assignment below then puts the old mode back.
    uint32_t v = mode;
    text::readDeviceBehaviour(in, v);
    mode = DeviceBehaviourMode(v);
    return in;
}
std::istream& operator>>(std::istream& in, TextureFormat& format) {
    uint32_t v = format;
    text::readTextureFormat(in, v);
    format = TextureFormat(v);
    return in;
}
std::istream& operator>>(std::istream& in, IScaleFilter*& filter) {
    text::readScaleFilter(in, filter);
    return in;
}
std::istream& operator>>(std::istream& in, ITexture*& texture) {
    text::readTexture(in, texture);
    return in;
}

// The texture debugger belongs to a drawing renderer.
void beginTextureDebuggerList(const std::string&, const std::string&) {}
void addTextureDebuggerList(ITexture*) {}
void endTextureDebuggerList() {}

void shaderManager_setTextureParam(const std::string& name, ITexture* texture) {
    if (shaderManager != nullptr) shaderManager->setTextureParam(shaderManager->getParameterHandle(name), texture);
}
ITexture* shaderManager_getTextureParam(const std::string& name) {
    return shaderManager != nullptr ? shaderManager->getTextureParam(shaderManager->getParameterHandle(name)) : nullptr;
}
void shaderManager_setFloatParam(const std::string& name, float value) {
    if (shaderManager != nullptr) shaderManager->setFloatParam(shaderManager->getParameterHandle(name), value);
}
float shaderManager_getFloatParam(const std::string& name) {
    return shaderManager != nullptr ? shaderManager->getFloatParam(shaderManager->getParameterHandle(name)) : 0.0f;
}
void shaderManager_setIntegerParam(const std::string& name, int value) {
    if (shaderManager != nullptr) shaderManager->setIntegerParam(shaderManager->getParameterHandle(name), value);
}
int shaderManager_getIntegerParam(const std::string& name) {
    return shaderManager != nullptr ? shaderManager->getIntegerParam(shaderManager->getParameterHandle(name)) : 0;
}
void shaderManager_setVectorParam(const std::string& name, const Vec4& value) {
    if (shaderManager != nullptr) shaderManager->setVectorParam(shaderManager->getParameterHandle(name), value);
}
Vec4 shaderManager_getVectorParam(const std::string& name) {
    if (shaderManager != nullptr) return shaderManager->getVectorParam(shaderManager->getParameterHandle(name));
    return Vec4(0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace vosk::zarn::rend

namespace vosk::zarn::console {

namespace text = rend::text;

// The rend:: qualification is required: an unqualified out << mode would find both this overload
// and, through the argument's type, the renderer's, and be ambiguous.
std::ostream& operator<<(std::ostream& out, rend::MultiSampleMode mode) { return rend::operator<<(out, mode); }
std::ostream& operator<<(std::ostream& out, rend::DeviceBehaviourMode mode) { return rend::operator<<(out, mode); }
std::ostream& operator<<(std::ostream& out, rend::TextureFormat format) { return rend::operator<<(out, format); }
std::ostream& operator<<(std::ostream& out, rend::IScaleFilter*) { return out; }
std::ostream& operator<<(std::ostream& out, rend::ITexture* texture) {
    if (rend::textureManager == nullptr)
        out << "Unknown Texture";
    else
        text::writeNamedTexture(out, texture);
    return out;
}
std::istream& operator>>(std::istream& in, rend::MultiSampleMode& mode) { return rend::operator>>(in, mode); }
std::istream& operator>>(std::istream& in, rend::DeviceBehaviourMode& mode) { return rend::operator>>(in, mode); }
std::istream& operator>>(std::istream& in, rend::TextureFormat& format) { return rend::operator>>(in, format); }
std::istream& operator>>(std::istream& in, rend::IScaleFilter*& filter) { return rend::operator>>(in, filter); }
std::istream& operator>>(std::istream& in, rend::ITexture*& texture) { return rend::operator>>(in, texture); }

}  // namespace vosk::zarn::console
