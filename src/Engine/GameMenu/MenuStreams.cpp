/*
 * Backs the menu framework's stream interfaces with the engine's file layer. Input is copied whole
 * into a memory stream by the constructor and served from there; output goes straight to an engine
 * file. When opening fails the pointer stays null, and the later calls answer 0 or false. Messages
 * go to standard output instead.
 */
#include "Engine/GameMenu/MenuStreams.h"

#include <cstring>
#include <iostream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"

namespace vosk::zarn::menu {

IStream::IStream(const char* path) {
    io::File file;
    if (path == nullptr || !file.open(path, io::Open, io::Read, 0)) return;
    if (classManager == nullptr) return;
    m_memory =
        static_cast<io::IMemStream*>(classManager->createInstance(io::CID_MemStream, io::IID_IMemStream, nullptr));
    if (m_memory == nullptr) return;
    const int32_t size = file.getSize();
    const uint32_t bytes = size > 0 ? static_cast<uint32_t>(size) : 0u;
    m_memory->setSize(bytes);
    // One read of the whole file; what it does not give stays out of the stream.
    const uint32_t read = bytes != 0 ? file.read(m_memory->getPtr(), bytes) : 0u;
    // If 100 bytes are expected and 80 arrive, the size becomes 80, so available() never promises
    // the missing 20.
    if (read != bytes) m_memory->setSize(read);
    m_memory->seek(io::Begin, 0);
}

IStream::~IStream() {
    if (m_memory != nullptr) m_memory->release();
}

int IStream::available() { return m_memory != nullptr ? static_cast<int>(m_memory->getAvailableBytes()) : 0; }

int IStream::skip(int count) {
    if (m_memory == nullptr || count <= 0) return 0;
    // Cut to what is left: asking for 10 with 4 remaining skips 4 and answers 4.
    const int n = count < available() ? count : available();
    return m_memory->skip(static_cast<uint32_t>(n)) ? n : 0;
}

int IStream::readBuffer(void* buffer, int size) {
    if (m_memory == nullptr || buffer == nullptr || size <= 0) return 0;
    return static_cast<int>(m_memory->read(buffer, static_cast<uint32_t>(size)));
}

int IStream::position() { return m_memory != nullptr ? static_cast<int>(m_memory->getPosition()) : 0; }

bool IStream::setPosition(int position) {
    return m_memory != nullptr && position >= 0 && m_memory->seek(io::Begin, position);
}

OStream::OStream(const char* path) {
    if (path == nullptr || io::fileManager == nullptr) return;
    io::IStream* file = io::fileManager->open(path, io::Create, io::Write, 0);
    if (file == nullptr) return;
    m_file = static_cast<io::INonlinearStream*>(file->queryInterface(io::IID_INonlinearStream));
    // Takes a reference of its own before the one from open is given back below; without it the
    // release could destroy the file still in use.
    if (m_file != nullptr) m_file->addRef();
    file->release();
}

OStream::~OStream() {
    if (m_file != nullptr) m_file->release();
}

int OStream::writeBuffer(const void* buffer, int size) {
    if (m_file == nullptr || buffer == nullptr || size <= 0) return 0;
    return static_cast<int>(m_file->write(buffer, static_cast<uint32_t>(size)));
}

int OStream::position() { return m_file != nullptr ? static_cast<int>(m_file->getPosition()) : 0; }

bool OStream::setPosition(int position) {
    return m_file != nullptr && position >= 0 && m_file->seek(io::Begin, position);
}

int InfoOStream::writeBuffer(const void* buffer, int size) {
    const char* text = static_cast<const char*>(buffer);
    if (text == nullptr || size <= 0) return size;
    // The size bounds the search for the zero, so a text without one is not read past its end.
    const size_t length = strnlen(text, static_cast<size_t>(size));
    // Must come before the write: length is unsigned, and 0 - 1 would become a huge count.
    if (length == 0) return size;
    std::cout << "\nSTREAM_INFO: ";
    std::cout.write(text, static_cast<std::streamsize>(length - 1));
    zarn::flushOutput();
    // Answers the full size even though less is printed: "abc\n" with its zero is 5 bytes, prints
    // "abc" and gives 5.
    return size;
}

}  // namespace vosk::zarn::menu
