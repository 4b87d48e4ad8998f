#pragma once
// Base64 text encoding (standard alphabet, "=" padding, no line breaks) used for key texts.
#include <string>

namespace vosk::network::crypto {

class Base64 {
public:
    virtual ~Base64() = default;

    // The alphabet character of the low 6 bits of a value.
    static char encode(unsigned char value);
    // The 6-bit value of an alphabet character; any other character gives 63.
    static unsigned char decode(char c);

    static std::string encode(const unsigned char* data, int length);
    // Decodes into out, writing at most capacity bytes. Characters outside "+" to "z" are skipped and a
    // missing tail of the last group counts as "A". False (nothing written) when no usable character remains.
    // The number of bytes written is not reported: callers decode into cleared fixed-size fields.
    static bool decode(const std::string& text, unsigned char* out, int capacity);

    // Encodes and decodes a short text and reports whether it came back.
    static bool test();
};

}  // namespace vosk::network::crypto
