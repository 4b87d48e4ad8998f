#pragma once
// Run-time class records: every menu class is known by its stored name, can be created from it,
// counts its live instances and is tested and cast along its class chain.
//
// A class T with direct base B declares MOSK_RUNTIME_CLASS(T) in its body and, in its source,
// MOSK_RUNTIME_CLASS_DEFINE(T, B, "vosk::mosk::T"); the record is built on first use and every
// class is registered during static initialisation.
#include <cstdlib>
#include <new>
#include <type_traits>

#include "menuframework/Memory.h"

namespace vosk::mosk {

class RuntimeObject;

class RuntimeClass : public Memory {
public:
    explicit RuntimeClass(const char* fullName);
    RuntimeClass(const RuntimeClass&) = delete;
    RuntimeClass& operator=(const RuntimeClass&) = delete;
    virtual ~RuntimeClass() = default;

    virtual RuntimeClass* parentClass() { return nullptr; }
    virtual RuntimeObject* create() { return nullptr; }
    virtual const char* description() { return nullptr; }
    virtual void increaseClassInstance() {}
    virtual void decreaseClassInstance() {}
    virtual int classInstanceCount() { return 0; }
    virtual int classInstanceSize() { return 0; }

    const char* name() const { return m_fullName + m_nameOffset; }
    const char* fullName() const { return m_fullName; }
    RuntimeClass* nextInRegistry() const { return m_nextClass; }

    bool is(RuntimeClass* other);
    bool is(const char* fullName);

    static RuntimeClass* findClass(const char* name);
    static RuntimeClass* firstClass(RuntimeClass* base);
    static RuntimeClass* nextClass(RuntimeClass* current, RuntimeClass* base);
    static bool isClass(const void* p);
    static int totalClassInstanceCount();
    static int totalClassMemoryCount();

private:
    RuntimeClass* m_nextClass = nullptr;
    const char* m_fullName;
    int m_nameOffset = 0;
    // Constant-initialised, so records built during static initialisation in any order find a
    // valid list.
    static RuntimeClass* s_firstClass;
};

// The one record of class Record, constructed in place on the first call and never destroyed; at
// exit it falls back to the plain operations (Record::s_live).
template <class Record>
Record* constructRecordOnce(const char* fullName) {
    alignas(Record) static unsigned char storage[sizeof(Record)];
    static bool constructed = false;
    if (!constructed) {
        ::new (static_cast<void*>(storage)) Record(fullName);
        constructed = true;
        Record::s_live = true;
        std::atexit([] { Record::s_live = false; });
    }
    return std::launder(reinterpret_cast<Record*>(storage));
}

// The record of class T with direct base Base. After the program's exit handlers have run it
// answers as a plain record: no parent, no factory, a count of 0.
template <class T, class Base>
class ClassTemplate final : public RuntimeClass {
public:
    explicit ClassTemplate(const char* fullName) : RuntimeClass(fullName) {}

    RuntimeClass* parentClass() override { return s_live ? Base::absoluteClass() : nullptr; }
    RuntimeObject* create() override {
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            return nullptr;
        } else {
            return s_live ? new T : nullptr;
        }
    }
    const char* description() override { return s_live ? T::description() : nullptr; }
    void increaseClassInstance() override {
        if (s_live) ++s_classInstanceCount;
    }
    void decreaseClassInstance() override {
        if (s_live) --s_classInstanceCount;
    }
    int classInstanceCount() override { return s_live ? s_classInstanceCount : 0; }
    int classInstanceSize() override { return s_live ? static_cast<int>(sizeof(T)) : 0; }

    // T's record, built on the first call (which also links it into the registry).
    static RuntimeClass* record(const char* fullName) { return constructRecordOnce<ClassTemplate>(fullName); }

    // False once the program's exit handlers have run.
    static inline bool s_live = false;

private:
    static inline int s_classInstanceCount = 0;
};

// The root record "RuntimeObject": it creates plain RuntimeObjects and has no parent and no count.
template <class T>
class BaseClassTemplate final : public RuntimeClass {
public:
    explicit BaseClassTemplate(const char* fullName) : RuntimeClass(fullName) {}
    RuntimeObject* create() override { return s_live ? new T : nullptr; }

    static RuntimeClass* record(const char* fullName) { return constructRecordOnce<BaseClassTemplate>(fullName); }

    static inline bool s_live = false;
};

// The record of RuntimeObject itself.
RuntimeClass* baseRuntimeClass();

class RuntimeObject : public Memory {
public:
    RuntimeObject() = default;
    RuntimeObject(const RuntimeObject&) = delete;
    RuntimeObject& operator=(const RuntimeObject&) = delete;
    virtual ~RuntimeObject() = default;

    virtual RuntimeClass* actualClass() const { return absoluteClass(); }
    virtual int memorySize() const { return static_cast<int>(sizeof(RuntimeObject)); }
    virtual void kill() { delete this; }
    virtual bool onCreate() { return true; }
    virtual bool onDestroy() { return true; }

    static RuntimeClass* absoluteClass() { return baseRuntimeClass(); }
    static const char* description() { return nullptr; }

    // Destroys what out holds, then makes a counted instance of cls; false (out null) when cls is
    // null, its factory gives nothing or the new object's onCreate refuses.
    static bool create(RuntimeObject*& out, RuntimeClass* cls);
    // True for null. An onDestroy that refuses keeps the object: p is dropped and false returned.
    static bool destroy(RuntimeObject*& p);

    // The same for a pointer to a derived class.
    template <class T>
    static bool destroyAs(T*& p) {
        RuntimeObject* object = p;
        const bool done = destroy(object);
        p = nullptr;
        return done;
    }
};

// p as a T* if its class is T or derives from it, else null.
template <class T, class From>
T* classCast(From* p) {
    if (p == nullptr) return nullptr;
    RuntimeClass* wanted = T::absoluteClass();
    for (RuntimeClass* c = p->actualClass(); c != nullptr; c = c->parentClass()) {
        if (c == wanted) return static_cast<T*>(p);
    }
    return nullptr;
}

}  // namespace vosk::mosk

// The per-class operations, in the body of class T.
#define MOSK_RUNTIME_CLASS(T)                                                            \
public:                                                                                  \
    static ::vosk::mosk::RuntimeClass* absoluteClass();                                  \
    ::vosk::mosk::RuntimeClass* actualClass() const override { return absoluteClass(); } \
    int memorySize() const override { return static_cast<int>(sizeof(T)); }              \
    void kill() override { delete this; }                                                \
    static ::vosk::mosk::RuntimeClass* s_runtimeClass

// The record of T (direct base Base, stored name fullName) and its registration at start, in T's
// source.
#define MOSK_RUNTIME_CLASS_DEFINE(T, Base, fullName)                                                                  \
    ::vosk::mosk::RuntimeClass* T::absoluteClass() { return ::vosk::mosk::ClassTemplate<T, Base>::record(fullName); } \
    ::vosk::mosk::RuntimeClass* T::s_runtimeClass = T::absoluteClass()
