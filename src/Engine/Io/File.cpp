#include "Engine/Io/File.h"

#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"

namespace vosk::zarn::io {

namespace {
constexpr const char* kFileUtilSource = "Engine/Io/FileUtil";

bool checkOpen(const INonlinearStream* stream, int line) {
    if (stream == nullptr) {
        Debug::constdebug(DTAssert, kFileUtilSource, line, "mStream != __null");
        return false;
    }
    return true;
}
}  // namespace

File::File(const std::string& path, FileMode mode, FileAccess access, uint32_t option) {
    open(path, mode, access, option);
}

File::~File() { close(); }

bool File::open(const std::string& path, FileMode mode, FileAccess access, uint32_t option) {
    close();
    if (fileManager == nullptr) return false;
    IStream* stream = fileManager->open(path, mode, access, option);
    if (stream == nullptr) return false;
    // Every stream of the file systems is seekable; one that is not cannot serve a handle.
    auto* nonlinear = static_cast<INonlinearStream*>(stream->queryInterface(IID_INonlinearStream));
    if (nonlinear != nullptr) nonlinear->addRef();
    stream->release();
    mStream = nonlinear;
    return mStream != nullptr;
}

bool File::close() {
    if (mStream == nullptr) return true;
    INonlinearStream* s = mStream;
    mStream = nullptr;
    const bool whole = finishWriting(s);
    s->release();
    return whole;
}

int File::getWriteError() const {
    if (mStream == nullptr) return 0;
    const auto* errors = static_cast<const IWriteErrorStream*>(mStream->queryInterface(IID_IWriteErrorStream));
    return errors != nullptr ? errors->getWriteError() : 0;
}

uint32_t File::read(void* buffer, uint32_t size) {
    if (!checkOpen(mStream, __LINE__)) return 0;
    return mStream->read(buffer, size);
}

uint32_t File::write(const void* buffer, uint32_t size) {
    if (!checkOpen(mStream, __LINE__)) return 0;
    return mStream->write(buffer, size);
}

bool File::seek(SeekOrigin origin, int offset) {
    if (!checkOpen(mStream, __LINE__)) return false;
    return mStream->seek(origin, offset);
}

uint32_t File::getPosition() {
    if (!checkOpen(mStream, __LINE__)) return 0;
    return mStream->getPosition();
}

uint32_t File::getAvailableBytes() {
    if (!checkOpen(mStream, __LINE__)) return 0;
    return mStream->getAvailableBytes();
}

int32_t File::getSize() {
    if (!checkOpen(mStream, __LINE__)) return 0;
    return static_cast<int32_t>(mStream->getSize());
}

// Typed values: their little-endian bytes, as the stream encodings store them.
#define KORRIN_FILE_VALUE(T)                                            \
    bool File::read(T& value) {                                         \
        if (mStream == nullptr) return false;                           \
        uint8_t bytes[sizeof(T)];                                       \
        if (mStream->read(bytes, sizeof(T)) != sizeof(T)) return false; \
        std::memcpy(&value, bytes, sizeof(T));                          \
        return true;                                                    \
    }                                                                   \
    bool File::write(T value) {                                         \
        if (mStream == nullptr) return false;                           \
        uint8_t bytes[sizeof(T)];                                       \
        std::memcpy(bytes, &value, sizeof(T));                          \
        return mStream->write(bytes, sizeof(T)) == sizeof(T);           \
    }
KORRIN_FILE_VALUE(uint32_t)
KORRIN_FILE_VALUE(int32_t)
KORRIN_FILE_VALUE(uint16_t)
KORRIN_FILE_VALUE(int16_t)
KORRIN_FILE_VALUE(uint8_t)
KORRIN_FILE_VALUE(char)
KORRIN_FILE_VALUE(float)
KORRIN_FILE_VALUE(double)
#undef KORRIN_FILE_VALUE

bool File::read(bool& value) {
    uint8_t byte = 0;
    if (!read(byte)) return false;
    value = byte != 0;
    return true;
}

bool File::write(bool value) { return write(static_cast<uint8_t>(value ? 1 : 0)); }

bool File::write(const std::string& text) {
    if (mStream == nullptr) return false;
    return mStream->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

bool File::write(const std::u16string& text) {
    if (mStream == nullptr) return false;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return mStream->write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

uint32_t File::write(std::ostringstream& text) {
    std::string s = text.str();
    return write(static_cast<const void*>(s.data()), static_cast<uint32_t>(s.size()));
}

namespace {
constexpr size_t kLineBuffer = 4096;
}

// Lines longer than 4095 characters keep their first 4095; the rest up to the delimiter is dropped.
bool File::read(std::string& line, char delimiter) {
    if (mStream == nullptr) return false;
    std::string buffer;
    char c = 0;
    size_t count = 0;
    while (mStream->read(&c, 1) == 1 && c != delimiter) {
        if (buffer.size() < kLineBuffer - 1) buffer.push_back(c);
        ++count;
    }
    if (count == 0) return false;
    size_t zero = buffer.find('\0');
    line = zero == std::string::npos ? buffer : buffer.substr(0, zero);
    return true;
}

bool File::read(std::u16string& line, char16_t delimiter) {
    if (mStream == nullptr) return false;
    std::u16string buffer;
    uint8_t bytes[2];
    size_t count = 0;
    while (mStream->read(bytes, 2) == 2) {
        char16_t c = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
        if (c == delimiter) break;
        if (buffer.size() < kLineBuffer - 1) buffer.push_back(c);
        ++count;
    }
    if (count == 0) return false;
    size_t zero = buffer.find(u'\0');
    line = zero == std::u16string::npos ? buffer : buffer.substr(0, zero);
    return true;
}

}  // namespace vosk::zarn::io
