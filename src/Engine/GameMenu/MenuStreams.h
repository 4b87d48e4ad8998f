#pragma once
// The engine's streams of the menu framework: menu files read whole into memory, menu files
// written through the file manager, and the console stream of the framework's messages.
#include "menuframework/Stream.h"

namespace vosk::zarn::io {
class IMemStream;
class INonlinearStream;
}  // namespace vosk::zarn::io

namespace vosk::zarn::menu {

// The whole file, read once when the stream is made (open an existing file, for reading); empty
// when it did not open.
class IStream : public mosk::IStream {
public:
    explicit IStream(const char* path);
    ~IStream() override;

    int available() override;
    int skip(int count) override;
    int readBuffer(void* buffer, int size) override;
    int position() override;
    bool setPosition(int position) override;

private:
    io::IMemStream* m_memory = nullptr;
};

// Writes the file; a file that was there is cut to what is written. Writes nothing when the file
// did not open.
class OStream : public mosk::OStream {
public:
    explicit OStream(const char* path);
    ~OStream() override;

    int writeBuffer(const void* buffer, int size) override;
    void flush() override {}
    int position() override;
    bool setPosition(int position) override;

private:
    io::INonlinearStream* m_file = nullptr;
};

// Prints each message on standard output after "\nSTREAM_INFO: ", without its last character
// (the line end of a framework message). The buffer is taken as a zero-ended text.
class InfoOStream : public mosk::OStream {
public:
    int writeBuffer(const void* buffer, int size) override;
    void flush() override {}
    int position() override { return 0; }
    bool setPosition(int /*position*/) override { return false; }
};

}  // namespace vosk::zarn::menu
