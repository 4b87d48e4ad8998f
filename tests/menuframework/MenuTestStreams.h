/*
 * Reading and writing move a position through a byte vector, and both streams refuse a position
 * outside 0 to the size, the end itself included as valid. Reads stop short at the end, while
 * writes grow the vector. PictureSystem turns names into handles and back by their place in its
 * table.
 */
#pragma once
// Byte streams over memory and a system whose pictures are a fixed table of names, for the menu
// framework's tests and fuzz target.
#include <cstring>
#include <string>
#include <vector>

#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace menutest {

class ByteIStream : public vosk::mosk::IStream {
public:
    // The stream owns its bytes, so the caller's vector may change or go away while it is read.
    explicit ByteIStream(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
    int available() override { return static_cast<int>(m_bytes.size() - m_position); }
    int skip(int count) override {
        if (count < 0) return 0;
        const int n = count < available() ? count : available();
        m_position += static_cast<size_t>(n);
        return n;
    }
    // Returns the count actually copied: with 3 bytes left, a request for 8 gives 3 and the next
    // gives 0.
    int readBuffer(void* buffer, int size) override {
        if (size <= 0) return 0;
        const int n = size < available() ? size : available();
        // An empty vector's data() may be null, which memcpy must not be given even for a size of
        // 0.
        if (n > 0) std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(n));
        m_position += static_cast<size_t>(n);
        return n;
    }
    int position() override { return static_cast<int>(m_position); }
    bool setPosition(int position) override {
        if (position < 0 || static_cast<size_t>(position) > m_bytes.size()) return false;
        m_position = static_cast<size_t>(position);
        return true;
    }

private:
    std::vector<unsigned char> m_bytes;
    size_t m_position = 0;
};

class ByteOStream : public vosk::mosk::OStream {
public:
    int writeBuffer(const void* buffer, int size) override {
        if (size <= 0) return 0;
        const auto* b = static_cast<const unsigned char*>(buffer);
        for (int i = 0; i < size; ++i, ++m_position) {
            // Overwrites up to the end, then appends: with 10 bytes and the position at 8, writing
            // 4 replaces two, adds two and leaves 12. A position past the end, as after a test
            // clears bytes, also appends and leaves no gap.
            if (m_position < bytes.size()) {
                bytes[m_position] = b[i];
            } else {
                bytes.push_back(b[i]);
            }
        }
        return size;
    }
    int position() override { return static_cast<int>(m_position); }
    bool setPosition(int position) override {
        if (position < 0 || static_cast<size_t>(position) > bytes.size()) return false;
        m_position = static_cast<size_t>(position);
        return true;
    }

    std::vector<unsigned char> bytes;

private:
    size_t m_position = 0;
};

// Pictures are the names of the table; handle i + 1 is entry i; an unknown name is 0.
class PictureSystem : public vosk::mosk::System {
public:
    int pictureHandle(const char* name) override {
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i] == name) return static_cast<int>(i) + 1;
        }
        return 0;
    }
    const char* pictureName(int picture) override {
        if (picture < 1 || static_cast<size_t>(picture) > pictures.size()) return nullptr;
        return pictures[static_cast<size_t>(picture) - 1].c_str();
    }

    std::vector<std::string> pictures{"Menu/Texture/a.tga", "b"};
};

}  // namespace menutest
