#pragma once
// CRC-32 (polynomial 0x04C11DB7, most significant bit first, no reflection) of buffers and files.
#include <cstdint>
#include <string>

namespace vosk::zarn::io {

class Crc32 {
public:
    Crc32() = default;
    ~Crc32();  // frees the shared table; the next use builds it again

    static void initCrc32();
    static uint32_t crc32(uint32_t* out, const uint8_t* data, int length);
    static bool calcFileCheckSum(const std::string& path, uint32_t* out, uint16_t offset, uint16_t length);

private:
    static uint32_t* m_crc32Table;
};

}  // namespace vosk::zarn::io
