/*
 * Turns the bytes of an ".aim" file into a flat list of floats, nine a face. The path form opens a
 * stream, hands it to the stream form and releases it whatever the result; the stream form checks
 * the length, reads the bytes and passes them to the decoder. The list is emptied first and is
 * empty again after a refusal, so faces come only with true.
 */
#include "AIKnowledge/Knowledge/AIMeshFileReader.h"

#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/Stream.h"
#include "Engine/Math/MathUtils.h"

namespace vosk::qv::ai {

namespace {

uint16_t aimU16(const uint8_t* data) { return static_cast<uint16_t>(data[0] | (data[1] << 8)); }

// Builds the bits from single bytes, so the host's byte order does not matter: 00 00 80 3F gives
// 1.0.
float aimF32(const uint8_t* data) {
    const uint32_t bits =
        uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool decodeAIMeshFile(const uint8_t* data, size_t size, std::vector<float>& faces) {
    faces.clear();
    if (data == nullptr || size < 2) return false;
    const size_t count = aimU16(data);
    // One face needs exactly 38 bytes; a count of 0 in 2 bytes passes and gives no faces.
    if (size != aiMeshFileLength(count)) return false;
    faces.resize(count * kAIMeshFaceFloats);
    for (size_t i = 0; i < faces.size(); ++i) faces[i] = aimF32(data + 2 + 4 * i);
    return true;
}

bool readAIMeshFile(const std::string& path, std::vector<float>& faces) {
    faces.clear();
    zarn::io::IStream* stream = zarn::io::fileManager != nullptr
                                    ? zarn::io::fileManager->open(path, zarn::io::Open, zarn::io::Read, 0)
                                    : nullptr;
    if (stream == nullptr) return false;
    const bool read = readAIMeshFile(stream, path, faces);
    stream->release();
    return read;
}

bool readAIMeshFile(zarn::io::IStream* stream, const std::string& path, std::vector<float>& faces) {
    faces.clear();
    if (stream == nullptr) return false;
    const size_t size = stream->getAvailableBytes();
    uint8_t head[2] = {0, 0};
    // This consumes the count, so the later read asks for size - 2 bytes and stores them behind
    // the copied head.
    bool read = size >= 2 && stream->read(head, 2) == 2 && size == aiMeshFileLength(aimU16(head));
    if (read) {
        std::vector<uint8_t> data(size);
        data[0] = head[0];
        data[1] = head[1];
        read = stream->read(data.data() + 2, static_cast<uint32_t>(size - 2)) == size - 2 &&
               decodeAIMeshFile(data.data(), size, faces);
    }
    if (!read) {
        zarn::streamWarning() << "Refused ai mesh file " << path << ": " << size
                              << " bytes is not 2 + 36 bytes a face for the face count it starts with";
        return false;
    }
    // The decoder lets infinities and NaN through; here a single one refuses the whole file.
    for (size_t face = 0; face * kAIMeshFaceFloats < faces.size(); ++face) {
        if (zarn::allFinite(faces.data() + face * kAIMeshFaceFloats, kAIMeshFaceFloats)) continue;
        zarn::streamWarning() << "Refused ai mesh file " << path << ": face " << face
                              << " holds a value that is not a finite number";
        faces.clear();
        return false;
    }
    return true;
}

}  // namespace vosk::qv::ai
