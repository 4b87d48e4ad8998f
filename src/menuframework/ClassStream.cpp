#include "menuframework/ClassStream.h"

#include <cstring>

#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(ClassIStream, ProxyIStream, "vosk::mosk::ClassIStream");

// ---- MemoryOStream ----

MemoryOStream::MemoryOStream(int capacity)
    : m_buffer(new unsigned char[static_cast<size_t>(capacity > 0 ? capacity : 0)]),
      m_capacity(capacity > 0 ? capacity : 0) {}

MemoryOStream::~MemoryOStream() { delete[] m_buffer; }

int MemoryOStream::writeBuffer(const void* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const int room = m_capacity - m_position;
    const int n = size < room ? size : room;
    if (n <= 0) return 0;
    std::memcpy(m_buffer + m_position, buffer, static_cast<size_t>(n));
    m_position += n;
    return n;
}

bool MemoryOStream::setPosition(int position) {
    if (position < 0 || position >= m_capacity) return false;
    m_position = position;
    return true;
}

// ---- ClassIStream ----

ClassIStream::ClassIStream(IStream* source) : ProxyIStream(source, true) {}

ClassIStream::~ClassIStream() { freeTable(); }

void ClassIStream::freeTable() {
    for (char*& entry : m_staticStrings) stringDelete(entry);
    for (bool& found : m_classFound) found = false;
    m_lastEntry = -1;
}

RuntimeClass* ClassIStream::findClass(const char* name) {
    const int i = m_lastEntry;
    if (name == nullptr || i < 0 || std::strcmp(m_staticStrings[i], name) != 0) return RuntimeClass::findClass(name);
    if (!m_classFound[i]) {
        m_classes[i] = RuntimeClass::findClass(name);
        m_classFound[i] = true;
    }
    return m_classes[i];
}

bool ClassIStream::streamStart(System& system) {
    freeTable();
    m_bodyStart = 0;
    char text[256];
    // The header and the table are in the inline form.
    if (!IStream::streamStaticString(system, text, sizeof text, "Version")) return false;
    if (std::strcmp(text, fileVersion) != 0) {
        system.printf("Mosk: Error: Wrong file version(%s)\r\n", text);
        return false;
    }
    for (int count = 0;; ++count) {
        if (!IStream::streamStaticString(system, text, sizeof text, "Static string")) return false;
        if (text[0] == 0) break;
        if (count == kTableLimit) return false;
        m_staticStrings[count] = stringDuplicate(text);
    }
    m_bodyStart = ProxyIStream::position();
    return true;
}

int ClassIStream::position() { return ProxyIStream::position() - m_bodyStart; }

bool ClassIStream::setPosition(int position) {
    if (position < 0) return false;
    return ProxyIStream::setPosition(position + m_bodyStart);
}

bool ClassIStream::streamStaticString(System& /*system*/, char* buffer, int size, const char* /*label*/) {
    if (buffer == nullptr || size <= 0) return false;
    buffer[0] = 0;
    unsigned short index = 0;
    if (!firstStream()->streamUshort(index, "Ushort")) return false;
    m_lastEntry = -1;
    if (index == 0) return true;
    if (index > kTableLimit) return false;
    const char* entry = m_staticStrings[index - 1];
    if (entry == nullptr) return false;
    const int length = stringLength(entry);
    if (length > size - 1) return false;
    std::memcpy(buffer, entry, static_cast<size_t>(length) + 1);
    m_lastEntry = index - 1;
    return true;
}

// ---- ClassOStream ----

ClassOStream::ClassOStream(OStream* file) : ProxyOStream(nullptr), m_fileStream(file), m_body(kBodyCapacity) {
    m_target = &m_body;
}

ClassOStream::~ClassOStream() {
    for (char*& entry : m_staticStrings) stringDelete(entry);
    // The proxy deletes its target: the file stream, never the body.
    m_target = m_fileStream;
}

bool ClassOStream::streamStaticString(System& /*system*/, const char* text, const char* /*label*/) {
    unsigned short index = 0;
    if (text != nullptr && text[0] != 0) {
        // The inline form of the table holds at most 255 bytes a text.
        if (std::strlen(text) > 255) return false;
        int i = 0;
        while (i < ClassIStream::kTableLimit && m_staticStrings[i] != nullptr &&
               std::strcmp(m_staticStrings[i], text) != 0) {
            ++i;
        }
        if (i == ClassIStream::kTableLimit) return false;
        if (m_staticStrings[i] == nullptr) m_staticStrings[i] = stringDuplicate(text);
        index = static_cast<unsigned short>(i + 1);
    }
    return streamUshort(index, "Ushort");
}

bool ClassOStream::streamFinished(System& system) {
    m_target = m_fileStream;
    if (m_fileStream == nullptr) return false;
    bool written = OStream::streamStaticString(system, ClassIStream::fileVersion, "Version");
    for (int i = 0; written && i < ClassIStream::kTableLimit && m_staticStrings[i] != nullptr; ++i) {
        written = OStream::streamStaticString(system, m_staticStrings[i], "Static string");
    }
    written = written && OStream::streamStaticString(system, "", "Static string");
    return written && writeExactly(m_body.buffer(), m_body.position());
}

}  // namespace vosk::mosk
