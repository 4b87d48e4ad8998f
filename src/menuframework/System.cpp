#include "menuframework/System.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "menuframework/NameTree.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

System::~System() { delete m_nameTree; }

bool System::onRegister(System& system, Stream& stream) {
    return Object::onRegister(system, stream) && stream.streamInt(m_focusLockCount, "Lock count");
}

NameTree* System::nameTree() {
    if (m_nameTree == nullptr) m_nameTree = new NameTree;
    return m_nameTree;
}

Object* System::findNamedObject(const char* path) {
    return m_nameTree != nullptr ? m_nameTree->findObjectHierarchical(*this, path) : nullptr;
}

bool System::isNameableObject(Object* object) {
    if (object == nullptr) return false;
    if (object->name() != nullptr) return true;
    return object->setName(nullptr);
}

bool System::setObjectName(Object* object, const char* path) {
    if (path == nullptr || !isNameableObject(object)) return false;
    // The directory part and the last component.
    const char* last = path;
    for (const char* p = path; *p != 0; ++p) {
        if (*p == '/' || *p == '\\') last = p + 1;
    }
    if (*last == 0 || findNamedObject(path) != nullptr) return false;
    const int directoryLength = static_cast<int>(last - path) - (last == path ? 0 : 1);
    if (directoryLength > 1023) return false;
    char directory[1024];
    std::memcpy(directory, path, static_cast<size_t>(directoryLength));
    directory[directoryLength] = 0;
    char* previous = stringDuplicate(object->name());
    bool named = object->setName(last) && nameTree()->addObject(*this, object, directory);
    if (!named) object->setName(previous);  // never a name the tree does not know
    stringDelete(previous);
    return named;
}

void System::printf(const char* format, ...) {
    OStream* out = infoOStream();
    if (out == nullptr) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0) out->writeBuffer(text, n < static_cast<int>(sizeof text) ? n : static_cast<int>(sizeof text) - 1);
}

}  // namespace vosk::mosk
