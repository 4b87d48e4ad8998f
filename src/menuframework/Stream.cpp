/*
 * Implements one visitor over the fields of menu objects for four purposes: reading bytes, writing
 * bytes, clearing what objects hold, and replacing one object by another. An object passes its
 * fields by reference, and the stream's override decides what happens to each; typed object fields
 * funnel through streamKind into streamObject. Readers form a chain linked by m_firstStream: typed
 * reads start at the source but fetch their bytes through the outermost reader, so wrappers can
 * count or record them. Writers forward the other way, from the proxy down to its target. The
 * clear and register passes carry state from one nested visit to the next, and put it back on the
 * way out.
 */
#include "menuframework/Stream.h"

#include <cstring>

#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Event.h"
#include "menuframework/Function.h"
#include "menuframework/List.h"
#include "menuframework/NameTree.h"
#include "menuframework/Node.h"
#include "menuframework/Style.h"
#include "menuframework/System.h"
#include "menuframework/Tree.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(IStream, Stream, "vosk::mosk::IStream");
MOSK_RUNTIME_CLASS_DEFINE(OStream, Stream, "vosk::mosk::OStream");

// ---- Stream: the defaults ----

bool Stream::streamUbyte(unsigned char&, const char*) { return stream(); }
// ClearStream and RegisterStream answer true from stream(), so plain values and texts pass through
// them unchanged and do not fail the visit. A text handed to streamString is therefore not freed
// by a clear pass.
bool Stream::streamSbyte(signed char&, const char*) { return stream(); }
bool Stream::streamUshort(unsigned short&, const char*) { return stream(); }
bool Stream::streamSshort(short&, const char*) { return stream(); }
bool Stream::streamUlong(unsigned int&, const char*) { return stream(); }
bool Stream::streamSlong(int&, const char*) { return stream(); }
bool Stream::streamFloat(float&, const char*) { return stream(); }
bool Stream::streamBool(bool&, const char*) { return stream(); }
bool Stream::streamInt(int&, const char*) { return stream(); }
bool Stream::streamString(char*&, const char*) { return stream(); }
bool Stream::streamWstring(char16_t*&, const char*) { return stream(); }
bool Stream::streamWchar(char16_t&, const char*) { return stream(); }
bool Stream::streamPicture(System&, int&, const char*) { return stream(); }
bool Stream::streamFont(System&, int&, const char*) { return stream(); }
bool Stream::streamSound(System&, int&, const char*) { return stream(); }
// Unlike the other defaults this one descends into the list, which is how RegisterStream reaches
// references held by list entries.
bool Stream::streamList(System& system, List& list, const char*) { return list.streamAll(system, *this); }
bool Stream::streamIndex(int&, int (*)(int), const char* (*)(int), const char*) { return stream(); }
bool Stream::streamObject(System&, Object*&, const char*, RuntimeClass*) { return stream(); }

// Runs streamObject for a field of kind T, then tests the result against T. A narrower class given
// as required is only handed on to streamObject; the test here does not use it.
template <class T>
bool Stream::streamKind(System& system, T*& object, const char* label, RuntimeClass* required) {
    // A T*& cannot bind to an Object*&, so the visit works on a copy of the pointer that is
    // written back afterwards.
    Object* field = object;
    const bool done = streamObject(system, field, label, required != nullptr ? required : T::absoluteClass());
    if (field != nullptr && classCast<T>(field) == nullptr) {
        // Another class in a field of this kind is never kept.
        Object::clear(system, field);
        object = nullptr;
        return false;
    }
    // Written back even when done is false, because streamObject may have changed the pointer
    // before it failed. ClearStream, for example, sets it to null first, and the caller must not
    // keep the old value.
    object = static_cast<T*>(field);
    return done;
}

bool Stream::streamEvent(System& s, Event*& o, const char* l, RuntimeClass* r) { return streamKind(s, o, l, r); }
bool Stream::streamAction(System& s, Action*& o, const char* l, RuntimeClass* r) { return streamKind(s, o, l, r); }
bool Stream::streamData(System& s, Data*& o, const char* l, RuntimeClass* r) { return streamKind(s, o, l, r); }
bool Stream::streamEffect(System& s, Effect*& o, const char* l, RuntimeClass* r) { return streamKind(s, o, l, r); }
bool Stream::streamFunction(System& s, Function*& o, const char* l, RuntimeClass* r) { return streamKind(s, o, l, r); }
bool Stream::streamNode(System& s, Node*& o, const char* l, RuntimeClass* r) { return streamKind(s, o, l, r); }
bool Stream::streamStyle(System& s, Style*& o, const char* l, RuntimeClass* r) { return streamKind(s, o, l, r); }
bool Stream::streamTree(System& s, Tree*& o, const char* l, RuntimeClass* r) { return streamKind(s, o, l, r); }
// Both kinds of link go through the virtual streamNode, so a stream that overrides streamNode
// covers them too. IStream overrides the two links separately to add its loop test.
bool Stream::streamChildNode(System& s, Node*& o, const char* l, RuntimeClass* r) { return streamNode(s, o, l, r); }
bool Stream::streamNextNode(System& s, Node*& o, const char* l, RuntimeClass* r) { return streamNode(s, o, l, r); }

// ---- IStream ----

IStream* IStream::firstStream() {
    // Follows the links until a stream names itself, which marks the outermost one. With a file
    // wrapped by A and A wrapped by B, the links are file to A, A to B and B to B, so the walk
    // gives B from any of them. The last link must never be null or lead back into the chain, or
    // this loop has no proper end.
    IStream* s = this;
    while (s->m_firstStream != s) s = s->m_firstStream;
    return s;
}

// Size 0 succeeds without asking readBuffer, so an empty text can be read at the very end of the
// data. A short read counts as failure even though some bytes may already have been taken.
bool IStream::readExactly(void* buffer, int size) { return size == 0 || readBuffer(buffer, size) == size; }

namespace streambytes {
// Least significant byte first, whatever the byte order of the machine. The loop starts at the
// last byte: 34 12 (hex) gives 0x12, then 0x1234. n may be at most 4, the width of the result.
inline unsigned int decode(const unsigned char* b, int n) {
    unsigned int v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}
// The inverse of decode: 0x1234 with n = 2 is stored as 34 12 (hex).
inline void encode(unsigned char* b, unsigned int v, int n) {
    for (int i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace streambytes

bool IStream::streamUbyte(unsigned char& value, const char*) {
    unsigned char b;
    // The outermost stream is asked for raw bytes, not for streamUbyte: a proxy forwards
    // streamUbyte back to its source, which would ask the proxy again without end. The byte goes
    // to a local first, so value keeps its old content on failure.
    if (!firstStream()->readExactly(&b, 1)) return false;
    value = b;
    return true;
}
bool IStream::streamSbyte(signed char& value, const char*) {
    unsigned char b;
    if (!firstStream()->readExactly(&b, 1)) return false;
    value = static_cast<signed char>(b);
    return true;
}
bool IStream::streamUshort(unsigned short& value, const char*) {
    unsigned char b[2];
    if (!firstStream()->readExactly(b, 2)) return false;
    value = static_cast<unsigned short>(streambytes::decode(b, 2));
    return true;
}
bool IStream::streamSshort(short& value, const char*) {
    unsigned short v;
    if (!streamUshort(v, "Ushort")) return false;
    // Keeps the 16 bits and reads them as signed: 0xFFFF becomes -1.
    value = static_cast<short>(v);
    return true;
}
bool IStream::streamUlong(unsigned int& value, const char*) {
    unsigned char b[4];
    if (!firstStream()->readExactly(b, 4)) return false;
    value = streambytes::decode(b, 4);
    return true;
}
bool IStream::streamSlong(int& value, const char*) {
    unsigned int v;
    if (!streamUlong(v, "Ulong")) return false;
    value = static_cast<int>(v);
    return true;
}
bool IStream::streamFloat(float& value, const char*) {
    unsigned int v;
    if (!streamUlong(v, "Ulong")) return false;
    // The four bytes are the float's bit pattern, not a number to convert, so they are copied
    // rather than cast.
    std::memcpy(&value, &v, sizeof value);
    return true;
}
bool IStream::streamBool(bool& value, const char*) {
    // Unlike the numeric reads, a failed read leaves false here and not the old value. Any nonzero
    // byte counts as true.
    value = false;
    unsigned char b = 0;
    if (!firstStream()->streamUbyte(b, "Ubyte")) return false;
    value = b != 0;
    return true;
}
bool IStream::streamInt(int& value, const char*) { return streamSlong(value, "Slong"); }
// An index is stored as a plain Int, so the enumerator and the namer play no part in reading.
bool IStream::streamIndex(int& value, int (*)(int), const char* (*)(int), const char*) {
    return firstStream()->streamInt(value, "Int");
}
bool IStream::streamWchar(char16_t& value, const char*) {
    int v = 0;
    if (!firstStream()->streamInt(v, "Int")) return false;
    // The character takes four bytes in the stream and only the low 16 bits count. This undoes the
    // sign extension of OStream::streamWchar: -1 comes back as 0xFFFF.
    value = static_cast<char16_t>(static_cast<unsigned int>(v) & 0xffffu);
    return true;
}

bool IStream::streamString(char*& value, const char*) {
    IStream* first = firstStream();
    // The old text is released before the length is read, so neither a failure nor an empty text
    // brings it back.
    stringDelete(value);
    int n = 0;
    if (!first->streamInt(n, "Int")) return false;
    // Nothing is allocated for length 0. The writer stores 0 for a null text as well as for an
    // empty one, so the two cannot be told apart after loading.
    if (n == 0) return true;
    if (n < 0 || n > first->available()) return false;
    // The terminator is not in the stream and needs its own place. The cast comes before the
    // addition, so even the largest int does not overflow.
    char* text = stringCreate(static_cast<unsigned>(n) + 1);
    // value receives the text only once it is complete; until then the buffer belongs to this
    // method, which has to free it on failure.
    if (!first->readExactly(text, n)) {
        stringDelete(text);
        return false;
    }
    text[n] = 0;
    value = text;
    return true;
}

bool IStream::streamWstring(char16_t*& value, const char*) {
    IStream* first = firstStream();
    wstringDelete(value);
    int n = 0;
    if (!first->streamInt(n, "Int")) return false;
    if (n == 0) return true;
    // n counts units of two bytes. Dividing the available bytes avoids the overflow that n * 2
    // could cause: with 7 bytes left, at most 3 units are accepted.
    if (n < 0 || n > first->available() / 2) return false;
    char16_t* text = wstringCreate(static_cast<unsigned>(n) + 1);
    for (int i = 0; i < n; ++i) {
        unsigned short unit = 0;
        // Read unit by unit so that each passes through decode and comes out in the machine's byte
        // order.
        if (!first->streamUshort(unit, "Ushort")) {
            wstringDelete(text);
            return false;
        }
        text[i] = static_cast<char16_t>(unit);
    }
    text[n] = 0;
    value = text;
    return true;
}

// Shared by pictures, fonts and sounds: reads a Ubyte length and that many bytes, then lets the
// given System method turn the name into a handle. The handle is 0 if reading fails. Once the name
// has been read the answer is true, whatever handle the system returns.
bool IStream::streamName(System& system, int& handle, int (System::*toHandle)(const char*)) {
    handle = 0;
    IStream* first = firstStream();
    unsigned char n = 0;
    if (!first->streamUbyte(n, "Ubyte")) return false;
    // The length byte reaches at most 255, so 256 places hold every name and its terminator.
    char name[256];
    if (!first->readExactly(name, n)) return false;
    name[n] = 0;
    handle = (system.*toHandle)(name);
    return true;
}
bool IStream::streamPicture(System& system, int& handle, const char*) {
    return streamName(system, handle, &System::pictureHandle);
}
bool IStream::streamFont(System& system, int& handle, const char*) {
    return streamName(system, handle, &System::fontHandle);
}
bool IStream::streamSound(System& system, int& handle, const char*) {
    return streamName(system, handle, &System::soundHandle);
}

bool IStream::streamStaticString(System&, char* buffer, int size, const char*) {
    IStream* first = firstStream();
    if (buffer == nullptr || size <= 0) return false;
    // Ends the buffer before the first read, so a caller that goes on after a failure finds an
    // empty text and not old content.
    buffer[0] = 0;
    unsigned char n = 0;
    if (!first->streamUbyte(n, "Ubyte")) return false;
    if (n > size - 1) return false;
    if (!first->readExactly(buffer, n)) {
        // A short read may already have overwritten the first byte, so the buffer is emptied
        // again.
        buffer[0] = 0;
        return false;
    }
    buffer[n] = 0;
    return true;
}

// The list receives the outermost stream, not this one, so its entries are also read through every
// wrapper.
bool IStream::streamList(System& system, List& list, const char*) { return list.load(system, *firstStream()); }
bool IStream::streamObject(System& system, Object*& object, const char*, RuntimeClass*) {
    // The required class is not passed on to the load. For typed fields, streamKind compares the
    // loaded object with the kind after this returns.
    return Object::load(system, object, *firstStream());
}

bool IStream::streamChildNode(System& system, Node*& object, const char* label, RuntimeClass* required) {
    if (!Stream::streamChildNode(system, object, label, required)) return false;
    // An object still being loaded at this point is one whose own load led here. If node A names A
    // as its child, the inner visit gets A back while A is unfinished, and the link is set to
    // null. It must not be cleared, since the outer load is still working on it.
    if (object == nullptr || !Object::isBeingLoaded(object)) return true;
    object = nullptr;  // a named node: only the link is dropped
    return false;
}
bool IStream::streamNextNode(System& system, Node*& object, const char* label, RuntimeClass* required) {
    if (!Stream::streamNextNode(system, object, label, required)) return false;
    if (object == nullptr || !Object::isBeingLoaded(object)) return true;
    object = nullptr;
    return false;
}

// ---- OStream ----

bool OStream::writeExactly(const void* buffer, int size) { return size == 0 || writeBuffer(buffer, size) == size; }

bool OStream::streamUbyte(unsigned char& value, const char*) { return writeExactly(&value, 1); }
bool OStream::streamSbyte(signed char& value, const char*) { return writeExactly(&value, 1); }
bool OStream::streamUshort(unsigned short& value, const char*) {
    unsigned char b[2];
    streambytes::encode(b, value, 2);
    return writeExactly(b, 2);
}
bool OStream::streamSshort(short& value, const char*) {
    unsigned short v = static_cast<unsigned short>(value);
    return streamUshort(v, "Ushort");
}
bool OStream::streamUlong(unsigned int& value, const char*) {
    unsigned char b[4];
    streambytes::encode(b, value, 4);
    return writeExactly(b, 4);
}
bool OStream::streamSlong(int& value, const char*) {
    unsigned int v = static_cast<unsigned int>(value);
    return streamUlong(v, "Ulong");
}
bool OStream::streamFloat(float& value, const char*) {
    unsigned int v;
    std::memcpy(&v, &value, sizeof v);
    return streamUlong(v, "Ulong");
}
bool OStream::streamBool(bool& value, const char*) {
    unsigned char b = value ? 1 : 0;
    return streamUbyte(b, "Ubyte");
}
bool OStream::streamInt(int& value, const char*) { return streamSlong(value, "Slong"); }
bool OStream::streamIndex(int& value, int (*)(int), const char* (*)(int), const char*) {
    return streamInt(value, "Int");
}
bool OStream::streamWchar(char16_t& value, const char*) {
    // Widened with its sign: 0xFFFF is written as -1 and 0x0041 as 65. The reader keeps only the
    // low 16 bits, so both come back unchanged.
    int v = static_cast<short>(value);
    return streamInt(v, "Int");
}
bool OStream::streamString(char*& value, const char*) {
    int n = value == nullptr ? 0 : stringLength(value);
    // The length has to come first, because the reader allocates by it. The terminator is not
    // written.
    return streamInt(n, "Int") && writeExactly(value, n);
}
bool OStream::streamWstring(char16_t*& value, const char*) {
    int n = wstringLength(value);
    if (!streamInt(n, "Int")) return false;
    for (int i = 0; i < n; ++i) {
        unsigned short unit = value[i];
        if (!streamUshort(unit, "Ushort")) return false;
    }
    return true;
}
bool OStream::writeName(System&, const char* name) {
    const int length = name == nullptr ? 0 : stringLength(name);
    // Tested before anything is written, so a refused name leaves no bytes behind. Cut to a byte,
    // a length of 300 would become 44 and the reader would lose its place in the data.
    if (length > 255) return false;
    unsigned char n = static_cast<unsigned char>(length);
    return streamUbyte(n, "Ubyte") && writeExactly(name, length);
}
bool OStream::streamPicture(System& system, int& handle, const char*) {
    // The name is stored instead of the handle, so the data does not depend on how handles are
    // numbered; IStream::streamPicture looks the name up again when loading.
    return writeName(system, system.pictureName(handle));
}
bool OStream::streamFont(System& system, int& handle, const char*) {
    return writeName(system, system.fontName(handle));
}
bool OStream::streamSound(System& system, int& handle, const char*) {
    return writeName(system, system.soundName(handle));
}
// The same layout as a name. The reader's buffer must have room for the text and one more byte.
bool OStream::streamStaticString(System& system, const char* text, const char*) { return writeName(system, text); }
bool OStream::streamList(System& system, List& list, const char*) { return list.save(system, *this); }
bool OStream::streamObject(System& system, Object*& object, const char*, RuntimeClass*) {
    return Object::save(system, object, *this);
}

// ---- ProxyIStream and its kinds ----

ProxyIStream::ProxyIStream(IStream* source, bool ownsSource) : m_source(source), m_ownsSource(ownsSource) {
    // From here on, typed reads that start at the source fetch their bytes from this proxy. The
    // proxy's own link names itself until something wraps it.
    if (m_source != nullptr) m_source->setFirstStream(this);
}

ProxyIStream::~ProxyIStream() {
    if (m_source == nullptr) return;
    if (m_ownsSource) {
        delete m_source;
    } else {
        // A source that lives on must not keep a link to this proxy. It gets the stream this proxy
        // was linked to, or, if this was the outermost, a link to itself, which makes it the end
        // of the chain again.
        IStream* outer = firstStreamLink();
        m_source->setFirstStream(outer != this ? outer : m_source);
    }
}

// The source does the decoding and comes back to the outermost stream for the bytes, so a typed
// read passes through a proxy twice: here, and again in readBuffer. Without a source, every typed
// read fails.
bool ProxyIStream::streamUbyte(unsigned char& v, const char* l) {
    return m_source != nullptr && m_source->streamUbyte(v, l);
}
bool ProxyIStream::streamSbyte(signed char& v, const char* l) {
    return m_source != nullptr && m_source->streamSbyte(v, l);
}
bool ProxyIStream::streamUshort(unsigned short& v, const char* l) {
    return m_source != nullptr && m_source->streamUshort(v, l);
}
bool ProxyIStream::streamSshort(short& v, const char* l) { return m_source != nullptr && m_source->streamSshort(v, l); }
bool ProxyIStream::streamUlong(unsigned int& v, const char* l) {
    return m_source != nullptr && m_source->streamUlong(v, l);
}
bool ProxyIStream::streamSlong(int& v, const char* l) { return m_source != nullptr && m_source->streamSlong(v, l); }
bool ProxyIStream::streamFloat(float& v, const char* l) { return m_source != nullptr && m_source->streamFloat(v, l); }
bool ProxyIStream::streamBool(bool& v, const char* l) { return m_source != nullptr && m_source->streamBool(v, l); }
bool ProxyIStream::streamInt(int& v, const char* l) { return m_source != nullptr && m_source->streamInt(v, l); }
bool ProxyIStream::streamString(char*& v, const char* l) { return m_source != nullptr && m_source->streamString(v, l); }
bool ProxyIStream::streamWstring(char16_t*& v, const char* l) {
    return m_source != nullptr && m_source->streamWstring(v, l);
}
bool ProxyIStream::streamWchar(char16_t& v, const char* l) {
    return m_source != nullptr && m_source->streamWchar(v, l);
}
bool ProxyIStream::streamPicture(System& s, int& h, const char* l) {
    return m_source != nullptr && m_source->streamPicture(s, h, l);
}
bool ProxyIStream::streamFont(System& s, int& h, const char* l) {
    return m_source != nullptr && m_source->streamFont(s, h, l);
}
bool ProxyIStream::streamSound(System& s, int& h, const char* l) {
    return m_source != nullptr && m_source->streamSound(s, h, l);
}
bool ProxyIStream::streamList(System& s, List& list, const char* l) {
    return m_source != nullptr && m_source->streamList(s, list, l);
}
bool ProxyIStream::streamIndex(int& v, int (*e)(int), const char* (*n)(int), const char* l) {
    return m_source != nullptr && m_source->streamIndex(v, e, n, l);
}
bool ProxyIStream::streamObject(System& s, Object*& o, const char* l, RuntimeClass* r) {
    // The typed object fields are not forwarded one by one. The test of the kind and the loop test
    // for node links run on the proxy, and only the streamObject call beneath them goes to the
    // source.
    return m_source != nullptr && m_source->streamObject(s, o, l, r);
}
int ProxyIStream::available() { return m_source != nullptr ? m_source->available() : 0; }
int ProxyIStream::skip(int count) { return m_source != nullptr ? m_source->skip(count) : 0; }
// Goes straight to the source's readBuffer and not to its first stream, which would lead back
// here. A derived reader that has to see every byte overrides this method.
int ProxyIStream::readBuffer(void* buffer, int size) {
    return m_source != nullptr ? m_source->readBuffer(buffer, size) : 0;
}
int ProxyIStream::position() { return m_source != nullptr ? m_source->position() : 0; }
bool ProxyIStream::setPosition(int position) { return m_source != nullptr && m_source->setPosition(position); }
bool ProxyIStream::streamStaticString(System& s, char* buffer, int size, const char* l) {
    return m_source != nullptr && m_source->streamStaticString(s, buffer, size, l);
}

// The source is not owned, because several readers may take turns on it; it has to outlive each of
// them.
CachedIStream::CachedIStream(IStream* source) : ProxyIStream(source, false) {}

int CachedIStream::skip(int count) {
    // Takes the source's link back. Another reader over the same source links it to itself when
    // built and releases it when destroyed; without this step, typed reads starting at the source
    // would miss this reader's count.
    if (m_source != nullptr) m_source->setFirstStream(this);
    // The source does not move, and the full count is reported as skipped. After 10 bytes read and
    // 6 skipped, position() gives 16 while this reader has taken only 10 from the source. A
    // negative count is returned but changes nothing.
    if (count > 0) m_skipped += count;
    return count;
}
int CachedIStream::readBuffer(void* buffer, int size) {
    if (m_source == nullptr) return 0;
    m_source->setFirstStream(this);
    const int read = m_source->readBuffer(buffer, size);
    // Counts what arrived, not what was asked for, so a short read keeps the position exact.
    if (read > 0) m_read += read;
    return read;
}
int CachedIStream::position() {
    if (m_source != nullptr) m_source->setFirstStream(this);
    // Only this file's bytes: the files it refers to are read from the same cache in between.
    return m_read + m_skipped;
}

// Owns the source, which the base destructor deletes; the output is not deleted here.
OutputIStream::OutputIStream(OStream* output, IStream* source) : ProxyIStream(source, true), m_output(output) {}

int OutputIStream::readBuffer(void* buffer, int size) {
    const int read = ProxyIStream::readBuffer(buffer, size);
    // Copies only the bytes that arrived: 5 of 8 requested means 5 written. Skipped bytes do not
    // pass through here and so are not recorded, which matches CachedIStream, whose skip takes
    // nothing from its source.
    if (read > 0 && m_output != nullptr) m_output->writeBuffer(buffer, read);
    return read;
}

// ---- ProxyOStream ----

ProxyOStream::~ProxyOStream() { delete m_target; }

// The target encodes the value and writes it through its own writeBuffer, so the proxy's
// writeBuffer does not see typed values. This differs from ProxyIStream, where the bytes do come
// back through the proxy. Without a target the write fails.
bool ProxyOStream::streamUbyte(unsigned char& v, const char* l) {
    return m_target != nullptr && m_target->streamUbyte(v, l);
}
bool ProxyOStream::streamSbyte(signed char& v, const char* l) {
    return m_target != nullptr && m_target->streamSbyte(v, l);
}
bool ProxyOStream::streamUshort(unsigned short& v, const char* l) {
    return m_target != nullptr && m_target->streamUshort(v, l);
}
bool ProxyOStream::streamSshort(short& v, const char* l) { return m_target != nullptr && m_target->streamSshort(v, l); }
bool ProxyOStream::streamUlong(unsigned int& v, const char* l) {
    return m_target != nullptr && m_target->streamUlong(v, l);
}
bool ProxyOStream::streamSlong(int& v, const char* l) { return m_target != nullptr && m_target->streamSlong(v, l); }
bool ProxyOStream::streamFloat(float& v, const char* l) { return m_target != nullptr && m_target->streamFloat(v, l); }
bool ProxyOStream::streamBool(bool& v, const char* l) { return m_target != nullptr && m_target->streamBool(v, l); }
bool ProxyOStream::streamInt(int& v, const char* l) { return m_target != nullptr && m_target->streamInt(v, l); }
bool ProxyOStream::streamString(char*& v, const char* l) { return m_target != nullptr && m_target->streamString(v, l); }
bool ProxyOStream::streamWstring(char16_t*& v, const char* l) {
    return m_target != nullptr && m_target->streamWstring(v, l);
}
bool ProxyOStream::streamWchar(char16_t& v, const char* l) {
    return m_target != nullptr && m_target->streamWchar(v, l);
}
bool ProxyOStream::streamPicture(System& s, int& h, const char* l) {
    return m_target != nullptr && m_target->streamPicture(s, h, l);
}
bool ProxyOStream::streamFont(System& s, int& h, const char* l) {
    return m_target != nullptr && m_target->streamFont(s, h, l);
}
bool ProxyOStream::streamSound(System& s, int& h, const char* l) {
    return m_target != nullptr && m_target->streamSound(s, h, l);
}
bool ProxyOStream::streamIndex(int& v, int (*e)(int), const char* (*n)(int), const char* l) {
    return m_target != nullptr && m_target->streamIndex(v, e, n, l);
}
// Reached only by raw writes made on the proxy itself. An override meant to see all output would
// also have to cover the typed operations above.
int ProxyOStream::writeBuffer(const void* buffer, int size) {
    return m_target != nullptr ? m_target->writeBuffer(buffer, size) : 0;
}
void ProxyOStream::flush() {
    if (m_target != nullptr) m_target->flush();
}
int ProxyOStream::position() { return m_target != nullptr ? m_target->position() : 0; }
bool ProxyOStream::setPosition(int position) { return m_target != nullptr && m_target->setPosition(position); }
bool ProxyOStream::streamStaticString(System& s, const char* text, const char* l) {
    return m_target != nullptr && m_target->streamStaticString(s, text, l);
}

// ---- ClearStream ----

bool ClearStream::streamList(System& system, List& list, const char*) { return list.clear(system); }

// The point where a derived stream can change what becomes of an unnamed object after it has been
// cleared.
bool ClearStream::destroyObject(RuntimeObject*& object) { return RuntimeObject::destroy(object); }

bool ClearStream::streamObject(System& system, Object*& ref, const char*, RuntimeClass*) {
    Object* object = ref;
    if (object == nullptr) return true;
    // Null before the object is entered, so a visit that comes back to this same field finds
    // nothing to clear.
    ref = nullptr;
    if (object->name() != nullptr) {
        if (!m_clearNamed) return true;  // it belongs to the name tree: only the reference goes
        // If A refers to B and B refers to A, the second visit to A finds it in this chain. The
        // reference is put back and the visit succeeds; entering A again would never end.
        for (Clearing* c = m_clearing; c != nullptr; c = c->outer) {
            if (c->object == object) {
                ref = object;
                return true;
            }
        }
        // The entry lives in this call's stack frame, and nested visits link theirs in front of
        // it.
        Clearing entered{object, m_clearing};
        m_clearing = &entered;
        const bool cleared = object->onClear(system, *this);
        // Unlinked before returning, on failure too, because m_clearing would otherwise point into
        // a frame that no longer exists.
        m_clearing = entered.outer;
        // A named object is emptied but goes on existing, so the reference stays valid and is
        // restored whether or not clearing succeeded.
        ref = object;
        return cleared;
    }
    // The contents go first, since they can be reached only while the object still exists.
    if (!object->onClear(system, *this)) return false;
    // destroyObject takes a RuntimeObject*&, to which an Object* variable cannot bind.
    RuntimeObject* owned = object;
    return destroyObject(owned);
}

// ---- RegisterStream ----

bool RegisterStream::streamObject(System& system, Object*& ref, const char*, RuntimeClass*) {
    Object* object = ref;
    if (object == nullptr) return true;
    // Tested before names and nesting, so the reference is replaced at any depth. The old object
    // is not entered from here; check() visits its fields directly.
    if (object == m_from) {
        ref = m_to;
        return true;
    }
    const bool wasInsideNamed = m_insideNamed;
    if (object->name() != nullptr) {
        // A named object met inside another named one is not entered, because the name tree pass
        // of check() visits it in its own right. This also stops the visit from circling among
        // named objects that refer to each other.
        if (m_insideNamed) return true;
        m_insideNamed = true;
    }
    // Null during the visit, so an unnamed object that leads back to this field does not enter
    // itself again. It is restored afterwards, as only references to m_from may change.
    ref = nullptr;
    const bool done = object->onRegister(system, *this);
    ref = object;
    // Put back to the state on entry, so that the next field of the same parent can again enter a
    // named object.
    m_insideNamed = wasInsideNamed;
    return done;
}

// Runs three passes: the fields of the old object, the named objects, then the system. Each result
// is kept in a local, so a failure in one pass does not prevent the later ones from replacing
// their references.
bool RegisterStream::check(System& system) {
    if (m_from == nullptr) return false;
    m_insideNamed = false;
    // Called directly, because streamObject would replace m_from without looking at its fields.
    const bool own = m_from->onRegister(system, *this);
    m_insideNamed = false;
    NameTree* tree = system.nameTree();
    // Having no name tree counts as success, since there is nothing to visit.
    const bool named = tree == nullptr || tree->streamAll(system, *this);
    // The named objects have had their turn, so the system pass starts as if inside one: it
    // replaces references and enters unnamed objects, but does not visit the named ones a second
    // time.
    m_insideNamed = true;
    const bool inSystem = system.onRegister(system, *this);
    return own && named && inSystem;
}

}  // namespace vosk::mosk
