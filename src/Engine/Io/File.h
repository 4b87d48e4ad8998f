#pragma once
// A file handle that opens through the global file manager and holds the stream it returns.
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Io/Stream.h"

namespace vosk::zarn::io {

class File {
public:
    File() = default;
    File(const std::string& path, FileMode mode, FileAccess access, uint32_t option);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool open(const std::string& path, FileMode mode, FileAccess access, uint32_t option);
    bool isOpen() const { return mStream != nullptr; }
    // False when a file written through the handle could not be put in place whole (the file layer
    // warned): the old file is kept.
    bool close();
    INonlinearStream* getStream() const { return mStream; }
    // The errno of the first write into the open file (through this handle or its stream) that did
    // not go through whole; 0 while none failed, or when the file system cannot tell.
    int getWriteError() const;

    uint32_t read(void* buffer, uint32_t size);
    uint32_t write(const void* buffer, uint32_t size);
    bool seek(SeekOrigin origin, int offset);
    uint32_t getPosition();
    uint32_t getAvailableBytes();
    // The size as a signed 32-bit count (callers compare it with int counts).
    int32_t getSize();

    bool read(uint32_t& value);
    bool read(int32_t& value);
    bool read(uint16_t& value);
    bool read(int16_t& value);
    bool read(uint8_t& value);
    bool read(char& value);
    bool read(float& value);
    bool read(double& value);
    bool read(bool& value);
    bool write(uint32_t value);
    bool write(int32_t value);
    bool write(uint16_t value);
    bool write(int16_t value);
    bool write(uint8_t value);
    bool write(char value);
    bool write(float value);
    bool write(double value);
    bool write(bool value);

    // Bare text: no length, no terminator.
    bool write(const std::string& text);
    bool write(const std::u16string& text);
    uint32_t write(std::ostringstream& text);

    // One line up to the delimiter (consumed, not stored); false for an empty line or the end.
    bool read(std::string& line, char delimiter);
    bool read(std::u16string& line, char16_t delimiter);

private:
    INonlinearStream* mStream = nullptr;
};

}  // namespace vosk::zarn::io
