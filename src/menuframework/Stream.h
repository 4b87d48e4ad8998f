#pragma once
// The field visitor through which every menu class loads, saves, clears and re-registers its
// fields, the byte streams over it and the clear and register passes.
#include "menuframework/RuntimeClass.h"

namespace vosk::mosk {

class Action;
class Data;
class Effect;
class Event;
class Function;
class List;
class Node;
class Object;
class Style;
class System;
class Tree;

class Stream : public RuntimeObject {
public:
    // The answer of every typed operation a stream does not override.
    virtual bool stream() { return false; }
    virtual bool streamUbyte(unsigned char& value, const char* label);
    virtual bool streamSbyte(signed char& value, const char* label);
    virtual bool streamUshort(unsigned short& value, const char* label);
    virtual bool streamSshort(short& value, const char* label);
    virtual bool streamUlong(unsigned int& value, const char* label);
    virtual bool streamSlong(int& value, const char* label);
    virtual bool streamFloat(float& value, const char* label);
    virtual bool streamBool(bool& value, const char* label);
    virtual bool streamInt(int& value, const char* label);
    virtual bool streamString(char*& value, const char* label);
    virtual bool streamWstring(char16_t*& value, const char* label);
    virtual bool streamWchar(char16_t& value, const char* label);
    virtual bool streamPicture(System& system, int& handle, const char* label);
    virtual bool streamFont(System& system, int& handle, const char* label);
    virtual bool streamSound(System& system, int& handle, const char* label);
    virtual bool streamList(System& system, List& list, const char* label);
    virtual bool streamIndex(int& value, int (*enumerator)(int), const char* (*namer)(int), const char* label);
    virtual bool streamObject(System& system, Object*& object, const char* label, RuntimeClass* required);
    // The kinds of object field: streamObject with the kind's class as the required class when
    // none is given. An object of another class that a stream puts in the field is released and
    // the visit fails.
    virtual bool streamEvent(System& system, Event*& object, const char* label, RuntimeClass* required);
    virtual bool streamAction(System& system, Action*& object, const char* label, RuntimeClass* required);
    virtual bool streamData(System& system, Data*& object, const char* label, RuntimeClass* required);
    virtual bool streamEffect(System& system, Effect*& object, const char* label, RuntimeClass* required);
    virtual bool streamFunction(System& system, Function*& object, const char* label, RuntimeClass* required);
    virtual bool streamNode(System& system, Node*& object, const char* label, RuntimeClass* required);
    virtual bool streamStyle(System& system, Style*& object, const char* label, RuntimeClass* required);
    virtual bool streamTree(System& system, Tree*& object, const char* label, RuntimeClass* required);
    virtual bool streamChildNode(System& system, Node*& object, const char* label, RuntimeClass* required);
    virtual bool streamNextNode(System& system, Node*& object, const char* label, RuntimeClass* required);

private:
    template <class T>
    bool streamKind(System& system, T*& object, const char* label, RuntimeClass* required);
};

// Reads the byte encodings. Every typed read is carried out on the outermost stream of the chain
// (firstStream()), so an object handed an inner stream still reads through every wrapper.
class IStream : public Stream {
    MOSK_RUNTIME_CLASS(IStream);

public:
    explicit IStream(IStream* first = nullptr) : m_firstStream(first == nullptr ? this : first) {}

    bool streamUbyte(unsigned char& value, const char* label) override;
    bool streamSbyte(signed char& value, const char* label) override;
    bool streamUshort(unsigned short& value, const char* label) override;
    bool streamSshort(short& value, const char* label) override;
    bool streamUlong(unsigned int& value, const char* label) override;
    bool streamSlong(int& value, const char* label) override;
    bool streamFloat(float& value, const char* label) override;
    bool streamBool(bool& value, const char* label) override;
    bool streamInt(int& value, const char* label) override;
    // A length below 0 or beyond the bytes still available fails before anything is allocated.
    bool streamString(char*& value, const char* label) override;
    bool streamWstring(char16_t*& value, const char* label) override;
    bool streamWchar(char16_t& value, const char* label) override;
    bool streamPicture(System& system, int& handle, const char* label) override;
    bool streamFont(System& system, int& handle, const char* label) override;
    bool streamSound(System& system, int& handle, const char* label) override;
    bool streamList(System& system, List& list, const char* label) override;
    bool streamIndex(int& value, int (*enumerator)(int), const char* (*namer)(int), const char* label) override;
    bool streamObject(System& system, Object*& object, const char* label, RuntimeClass* required) override;
    // A link of the node graph that would lead back to a node still being loaded (by its name) is
    // refused: the passes along the graph would never end.
    bool streamChildNode(System& system, Node*& object, const char* label, RuntimeClass* required) override;
    bool streamNextNode(System& system, Node*& object, const char* label, RuntimeClass* required) override;

    // The class of a name just read (RuntimeClass::findClass); a stream may remember its answers.
    virtual RuntimeClass* findClass(const char* name) { return RuntimeClass::findClass(name); }
    virtual int available() { return 0; }
    virtual int skip(int /*count*/) { return 0; }
    virtual int readBuffer(void* /*buffer*/, int /*size*/) { return 0; }
    virtual int position() { return 0; }
    virtual bool setPosition(int /*position*/) { return false; }
    // A Ubyte length n and n bytes into buffer; fails when n > size - 1.
    virtual bool streamStaticString(System& system, char* buffer, int size, const char* label);

    IStream* firstStream();
    void setFirstStream(IStream* first) { m_firstStream = first; }
    IStream* firstStreamLink() const { return m_firstStream; }

protected:
    bool readExactly(void* buffer, int size);

private:
    bool streamName(System& system, int& handle, int (System::*toHandle)(const char*));

    IStream* m_firstStream;
};

class OStream : public Stream {
    MOSK_RUNTIME_CLASS(OStream);

public:
    bool streamUbyte(unsigned char& value, const char* label) override;
    bool streamSbyte(signed char& value, const char* label) override;
    bool streamUshort(unsigned short& value, const char* label) override;
    bool streamSshort(short& value, const char* label) override;
    bool streamUlong(unsigned int& value, const char* label) override;
    bool streamSlong(int& value, const char* label) override;
    bool streamFloat(float& value, const char* label) override;
    bool streamBool(bool& value, const char* label) override;
    bool streamInt(int& value, const char* label) override;
    bool streamString(char*& value, const char* label) override;
    bool streamWstring(char16_t*& value, const char* label) override;
    bool streamWchar(char16_t& value, const char* label) override;
    bool streamPicture(System& system, int& handle, const char* label) override;
    bool streamFont(System& system, int& handle, const char* label) override;
    bool streamSound(System& system, int& handle, const char* label) override;
    bool streamList(System& system, List& list, const char* label) override;
    bool streamIndex(int& value, int (*enumerator)(int), const char* (*namer)(int), const char* label) override;
    bool streamObject(System& system, Object*& object, const char* label, RuntimeClass* required) override;

    virtual int writeBuffer(const void* /*buffer*/, int /*size*/) { return 0; }
    virtual void flush() {}
    virtual int position() { return 0; }
    virtual bool setPosition(int /*position*/) { return false; }
    // A Ubyte length (0 for null) and the bytes; a text over 255 bytes fails.
    virtual bool streamStaticString(System& system, const char* text, const char* label);

protected:
    bool writeExactly(const void* buffer, int size);
    bool writeName(System& system, const char* name);
};

// Forwards every operation to its source, which reads through the proxy while it lives.
class ProxyIStream : public IStream {
public:
    ProxyIStream(IStream* source, bool ownsSource);
    ~ProxyIStream() override;

    bool streamUbyte(unsigned char& value, const char* label) override;
    bool streamSbyte(signed char& value, const char* label) override;
    bool streamUshort(unsigned short& value, const char* label) override;
    bool streamSshort(short& value, const char* label) override;
    bool streamUlong(unsigned int& value, const char* label) override;
    bool streamSlong(int& value, const char* label) override;
    bool streamFloat(float& value, const char* label) override;
    bool streamBool(bool& value, const char* label) override;
    bool streamInt(int& value, const char* label) override;
    bool streamString(char*& value, const char* label) override;
    bool streamWstring(char16_t*& value, const char* label) override;
    bool streamWchar(char16_t& value, const char* label) override;
    bool streamPicture(System& system, int& handle, const char* label) override;
    bool streamFont(System& system, int& handle, const char* label) override;
    bool streamSound(System& system, int& handle, const char* label) override;
    bool streamList(System& system, List& list, const char* label) override;
    bool streamIndex(int& value, int (*enumerator)(int), const char* (*namer)(int), const char* label) override;
    bool streamObject(System& system, Object*& object, const char* label, RuntimeClass* required) override;
    int available() override;
    int skip(int count) override;
    int readBuffer(void* buffer, int size) override;
    int position() override;
    bool setPosition(int position) override;
    bool streamStaticString(System& system, char* buffer, int size, const char* label) override;

    IStream* source() const { return m_source; }

protected:
    IStream* m_source;
    bool m_ownsSource;
};

// The reader of the load cache: skipped bytes are counted, not read from the source. Its position
// counts the bytes of its own file only, read or skipped.
class CachedIStream : public ProxyIStream {
public:
    explicit CachedIStream(IStream* source);
    int skip(int count) override;
    int readBuffer(void* buffer, int size) override;
    int position() override;

private:
    int m_read = 0;
    int m_skipped = 0;
};

// The recorder of the load cache: every byte read from the source is also written to the output.
class OutputIStream : public ProxyIStream {
public:
    OutputIStream(OStream* output, IStream* source);
    int readBuffer(void* buffer, int size) override;

private:
    OStream* m_output;
};

// Forwards to its target (owned), but writes lists and objects itself, so that nested objects
// are written through the proxy.
class ProxyOStream : public OStream {
public:
    explicit ProxyOStream(OStream* target) : m_target(target) {}
    ~ProxyOStream() override;

    bool streamUbyte(unsigned char& value, const char* label) override;
    bool streamSbyte(signed char& value, const char* label) override;
    bool streamUshort(unsigned short& value, const char* label) override;
    bool streamSshort(short& value, const char* label) override;
    bool streamUlong(unsigned int& value, const char* label) override;
    bool streamSlong(int& value, const char* label) override;
    bool streamFloat(float& value, const char* label) override;
    bool streamBool(bool& value, const char* label) override;
    bool streamInt(int& value, const char* label) override;
    bool streamString(char*& value, const char* label) override;
    bool streamWstring(char16_t*& value, const char* label) override;
    bool streamWchar(char16_t& value, const char* label) override;
    bool streamPicture(System& system, int& handle, const char* label) override;
    bool streamFont(System& system, int& handle, const char* label) override;
    bool streamSound(System& system, int& handle, const char* label) override;
    bool streamIndex(int& value, int (*enumerator)(int), const char* (*namer)(int), const char* label) override;
    int writeBuffer(const void* buffer, int size) override;
    void flush() override;
    int position() override;
    bool setPosition(int position) override;
    bool streamStaticString(System& system, const char* text, const char* label) override;

protected:
    OStream* m_target;
};

// Releases what objects own: unnamed sub-objects are cleared and destroyed; named ones are
// cleared in place (clearNamed) or only dropped.
class ClearStream : public Stream {
public:
    explicit ClearStream(bool clearNamed) : m_clearNamed(clearNamed) {}
    bool stream() override { return true; }
    bool streamList(System& system, List& list, const char* label) override;
    bool streamObject(System& system, Object*& object, const char* label, RuntimeClass* required) override;
    virtual bool destroyObject(RuntimeObject*& object);

private:
    // The named objects being cleared, innermost first: one that refers back to itself or to an
    // object that refers to it is not entered again.
    struct Clearing {
        Object* object;
        Clearing* outer;
    };

    bool m_clearNamed;
    Clearing* m_clearing = nullptr;
};

// Replaces every reference to one object by another: in the object itself, in every named object
// and in the system.
class RegisterStream : public Stream {
public:
    RegisterStream(Object* from, Object* to) : m_from(from), m_to(to) {}
    bool stream() override { return true; }
    bool streamObject(System& system, Object*& object, const char* label, RuntimeClass* required) override;
    bool check(System& system);

private:
    Object* m_from;
    Object* m_to;
    bool m_insideNamed = false;
};

}  // namespace vosk::mosk
