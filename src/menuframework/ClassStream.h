#pragma once
// The streams of whole menu files: the reader of the "MoskFile 2.0" header and string table, the
// writer that gathers the body in memory until the table is complete, and that memory stream.
#include "menuframework/Stream.h"

namespace vosk::mosk {

// An output stream into a buffer of fixed capacity; it never grows.
class MemoryOStream : public OStream {
public:
    explicit MemoryOStream(int capacity);
    MemoryOStream(const MemoryOStream&) = delete;
    MemoryOStream& operator=(const MemoryOStream&) = delete;
    ~MemoryOStream() override;

    // At most capacity - position bytes; the number written.
    int writeBuffer(const void* buffer, int size) override;
    void flush() override {}
    int position() override { return m_position; }
    // 0 <= position < capacity.
    bool setPosition(int position) override;

    const unsigned char* buffer() const { return m_buffer; }
    int bufferSize() const { return m_capacity; }

private:
    unsigned char* m_buffer;
    int m_capacity;
    int m_position = 0;
};

// Reads a menu file: streamStart checks the version and reads the table; from then on positions
// are relative to the body and static strings are table references.
class ClassIStream : public ProxyIStream {
    MOSK_RUNTIME_CLASS(ClassIStream);

public:
    static constexpr const char* fileVersion = "MoskFile 2.0";
    static constexpr int kTableLimit = 511;

    // Owns source.
    explicit ClassIStream(IStream* source = nullptr);
    ~ClassIStream() override;

    bool streamStart(System& system);
    int position() override;
    bool setPosition(int position) override;
    // A Ushort: 0 the empty text, i entry i of the table.
    bool streamStaticString(System& system, char* buffer, int size, const char* label) override;
    // The class of the table entry read last, looked up once per entry.
    RuntimeClass* findClass(const char* name) override;

private:
    void freeTable();

    int m_bodyStart = 0;
    char* m_staticStrings[kTableLimit + 1] = {};
    RuntimeClass* m_classes[kTableLimit] = {};
    bool m_classFound[kTableLimit] = {};
    int m_lastEntry = -1;
};

// Writes a menu file: the body goes to memory while the table of static strings fills in order of
// first use; streamFinished writes the version, the table and the body to the file stream.
class ClassOStream : public ProxyOStream {
public:
    static constexpr int kBodyCapacity = 0x80000;

    // Owns file.
    explicit ClassOStream(OStream* file);
    ~ClassOStream() override;

    // The table index of text as a Ushort; 0 for null and the empty text.
    bool streamStaticString(System& system, const char* text, const char* label) override;
    bool streamFinished(System& system);

private:
    char* m_staticStrings[ClassIStream::kTableLimit + 1] = {};
    OStream* m_fileStream;
    MemoryOStream m_body;
};

}  // namespace vosk::mosk
