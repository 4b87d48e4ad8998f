#include "menuframework/RuntimeClass.h"

#include <cstring>

namespace vosk::mosk {

RuntimeClass* RuntimeClass::s_firstClass = nullptr;

RuntimeClass::RuntimeClass(const char* fullName) : m_fullName(fullName) {
    const char* colon = std::strrchr(fullName, ':');
    m_nameOffset = colon == nullptr ? 0 : static_cast<int>(colon - fullName) + 1;
    // After every record whose short name is below or equal to this one's.
    RuntimeClass* after = nullptr;
    for (RuntimeClass* c = s_firstClass; c != nullptr && std::strcmp(c->name(), name()) <= 0; c = c->m_nextClass) {
        after = c;
    }
    if (after == nullptr) {
        m_nextClass = s_firstClass;
        s_firstClass = this;
    } else {
        m_nextClass = after->m_nextClass;
        after->m_nextClass = this;
    }
}

bool RuntimeClass::is(RuntimeClass* other) {
    if (other == nullptr) return true;
    for (RuntimeClass* c = this; c != nullptr; c = c->parentClass()) {
        if (c == other) return true;
    }
    return false;
}

bool RuntimeClass::is(const char* fullName) {
    if (fullName == nullptr) return false;
    for (RuntimeClass* c = this; c != nullptr; c = c->parentClass()) {
        if (std::strcmp(c->m_fullName, fullName) == 0) return true;
    }
    return false;
}

RuntimeClass* RuntimeClass::findClass(const char* name) {
    if (name == nullptr) return nullptr;
    for (RuntimeClass* c = s_firstClass; c != nullptr; c = c->m_nextClass) {
        if (std::strcmp(c->m_fullName, name) == 0) return c;
    }
    for (RuntimeClass* c = s_firstClass; c != nullptr; c = c->m_nextClass) {
        if (std::strcmp(c->name(), name) == 0) return c;
    }
    return nullptr;
}

RuntimeClass* RuntimeClass::firstClass(RuntimeClass* base) {
    for (RuntimeClass* c = s_firstClass; c != nullptr; c = c->m_nextClass) {
        if (c->is(base)) return c;
    }
    return nullptr;
}

RuntimeClass* RuntimeClass::nextClass(RuntimeClass* current, RuntimeClass* base) {
    if (current == nullptr) return nullptr;
    for (RuntimeClass* c = current->m_nextClass; c != nullptr; c = c->m_nextClass) {
        if (c->is(base)) return c;
    }
    return nullptr;
}

bool RuntimeClass::isClass(const void* p) {
    for (RuntimeClass* c = s_firstClass; c != nullptr; c = c->m_nextClass) {
        if (c == p) return true;
    }
    return false;
}

int RuntimeClass::totalClassInstanceCount() {
    int total = 0;
    for (RuntimeClass* c = s_firstClass; c != nullptr; c = c->m_nextClass) total += c->classInstanceCount();
    return total;
}

int RuntimeClass::totalClassMemoryCount() {
    int total = 0;
    for (RuntimeClass* c = s_firstClass; c != nullptr; c = c->m_nextClass) {
        total += c->classInstanceCount() * c->classInstanceSize();
    }
    return total;
}

RuntimeClass* baseRuntimeClass() { return BaseClassTemplate<RuntimeObject>::record("RuntimeObject"); }

namespace {
// The root record is in the registry from the start, like every other class.
[[maybe_unused]] RuntimeClass* const g_registeredBaseRuntimeClass = baseRuntimeClass();
}  // namespace

bool RuntimeObject::create(RuntimeObject*& out, RuntimeClass* cls) {
    destroy(out);
    if (cls == nullptr) return false;
    RuntimeObject* object = cls->create();
    if (object == nullptr) return false;
    if (!object->onCreate()) {
        // Never counted, so not uncounted either.
        object->kill();
        return false;
    }
    out = object;
    object->actualClass()->increaseClassInstance();
    return true;
}

bool RuntimeObject::destroy(RuntimeObject*& p) {
    if (p == nullptr) return true;
    RuntimeObject* object = p;
    p = nullptr;
    if (!object->onDestroy()) return false;
    object->actualClass()->decreaseClassInstance();
    object->kill();
    return true;
}

}  // namespace vosk::mosk
