#include "Engine/Io/Crc32.h"

#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"

namespace vosk::zarn::io {

uint32_t* Crc32::m_crc32Table = nullptr;

Crc32::~Crc32() {
    delete[] m_crc32Table;
    m_crc32Table = nullptr;
}

void Crc32::initCrc32() {
    if (m_crc32Table != nullptr) return;
    auto* table = new uint32_t[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
        table[i] = c;
    }
    m_crc32Table = table;
}

uint32_t Crc32::crc32(uint32_t* out, const uint8_t* data, int length) {
    uint32_t result = 0;
    if (length > 0 && data != nullptr) {
        initCrc32();
        uint32_t c = 0xFFFFFFFFu;
        for (int i = 0; i < length; ++i) c = (c << 8) ^ m_crc32Table[(c >> 24) ^ data[i]];
        result = ~c;
    }
    if (out != nullptr) *out = result;
    return result;
}

bool Crc32::calcFileCheckSum(const std::string& path, uint32_t* out, uint16_t offset, uint16_t length) {
    File file;
    if (!file.open(path, Open, Read, 0)) {
        streamWarning() << "Failed to open file:" << path;
        return false;
    }
    initCrc32();
    uint32_t count = length != 0 ? length : static_cast<uint32_t>(file.getSize());
    file.seek(Begin, offset);
    uint32_t c = 0xFFFFFFFFu;
    uint8_t byte = 0;
    for (uint32_t i = 0; i < count && file.read(&byte, 1) == 1; ++i) c = (c << 8) ^ m_crc32Table[(c >> 24) ^ byte];
    if (out != nullptr) *out = ~c;
    file.close();
    return true;
}

}  // namespace vosk::zarn::io
