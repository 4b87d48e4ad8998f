#include "menuframework/Object.h"

#include "menuframework/NameTree.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(Object, RuntimeObject, "vosk::mosk::Object");

bool Object::onClear(System& system, Stream& stream) { return onStream(system, stream); }
bool Object::onLoad(System& system, IStream& stream) { return onStream(system, stream); }
bool Object::onSave(System& system, OStream& stream) { return onStream(system, stream); }
bool Object::onRegister(System& system, Stream& stream) { return onStream(system, stream); }

bool Object::create(System& system, Object*& out, RuntimeClass* cls) {
    clear(system, out);
    // Only a class of this family can stand behind an Object pointer.
    if (cls == nullptr || !cls->is(absoluteClass())) return false;
    RuntimeObject* made = nullptr;
    if (!RuntimeObject::create(made, cls)) return false;
    Object* object = static_cast<Object*>(made);
    out = object;
    if (!object->onCreate(system)) {
        clear(system, out);
        return false;
    }
    return true;
}

bool Object::create(System& system, Object*& out, Object* object) {
    clear(system, out);
    if (object == nullptr) return false;
    object->actualClass()->increaseClassInstance();
    if (!object->onCreate(system)) {
        // Not taken: it stays the caller's, and uncounted like any object made with new.
        object->actualClass()->decreaseClassInstance();
        return false;
    }
    out = object;
    return true;
}

bool Object::clear(System& system, Object*& obj) {
    ClearStream clearer(false);
    const bool done = clearer.streamObject(system, obj, "Object", nullptr);
    obj = nullptr;
    return done;
}

bool Object::canHaveName(System& system) { return system.isNameableObject(this); }

bool Object::save(System& system, Object*& object, OStream& stream) {
    const int start = stream.position();
    unsigned int size = 0;
    if (!stream.streamUlong(size, "Ulong")) return false;
    if (object == nullptr) {
        if (!stream.streamStaticString(system, "", "Object name") || !stream.streamStaticString(system, "", "Class name")) {
            return false;
        }
    } else {
        char fullName[256];
        NameTree* tree = system.nameTree();
        if (tree == nullptr || !tree->copyObjectFullName(object, fullName, sizeof fullName)) fullName[0] = 0;
        if (!stream.streamStaticString(system, fullName, "Object name")) return false;
        const bool reference = fullName[0] != 0 && object->isStreamOwner();
        const char* className = reference ? "" : object->actualClass()->fullName();
        if (!stream.streamStaticString(system, className, "Class name")) return false;
        if (!reference && !object->onSave(system, stream)) {
            system.printf("Mosk: Error: Writing to ostream \"%s\"\r\n", className);
            return false;
        }
    }
    const int end = stream.position();
    if (!stream.setPosition(start)) return false;
    size = static_cast<unsigned int>(end - start);
    if (!stream.streamUlong(size, "Ulong")) return false;
    return stream.setPosition(end);
}

namespace {
// Records nest through object fields (a node's next node, for one); a menu file nesting deeper
// than this is refused rather than followed down the stack.
constexpr int kObjectRecordDepthLimit = 1024;
int g_objectRecordDepth = 0;

struct ObjectRecordDepth {
    ObjectRecordDepth() { ++g_objectRecordDepth; }
    ~ObjectRecordDepth() { --g_objectRecordDepth; }
    ObjectRecordDepth(const ObjectRecordDepth&) = delete;
    ObjectRecordDepth& operator=(const ObjectRecordDepth&) = delete;
};
}  // namespace

bool Object::load(System& system, Object*& out, IStream& stream) {
    clear(system, out);
    const ObjectRecordDepth depth;
    if (g_objectRecordDepth > kObjectRecordDepthLimit) {
        system.printf("Mosk: Error: Loading: records nested deeper than %d\r\n", kObjectRecordDepthLimit);
        return false;
    }
    const int start = stream.position();
    unsigned int size = 0;
    char objectName[128];
    char className[64];
    if (!stream.streamUlong(size, "Ulong") || !stream.streamStaticString(system, objectName, sizeof objectName, "Object name") ||
        !stream.streamStaticString(system, className, sizeof className, "Class name")) {
        return false;
    }
    const long long end = static_cast<long long>(start) + size;
    RuntimeClass* cls = className[0] != 0 ? RuntimeClass::findClass(className) : nullptr;
    const bool objectClass = cls != nullptr && cls->is(Object::absoluteClass());
    if (className[0] != 0 && !objectClass) system.printf("Mosk: Error: Loading: Unknown class: %s\r\n", className);
    if (objectName[0] != 0) {
        if (Object* named = system.findNamedObject(objectName)) {
            out = named;
        } else if (objectClass) {
            Object* made = nullptr;
            if (create(system, made, cls)) {
                system.setObjectName(made, objectName);
                out = made;
                if (!made->onLoad(system, stream)) {
                    system.printf("Mosk: Error reading from istream \"%s\"\r\n", className);
                }
            }
            if (stream.position() != end) system.printf("Mosk: Warning: reading differs from saved file \"%s\"\r\n", className);
        }
        // A reference to an object of a file not loaded yet stays null here.
    } else if (objectClass) {
        Object* made = nullptr;
        if (create(system, made, cls)) {
            out = made;
            if (!made->onLoad(system, stream)) {
                system.printf("Mosk: Error: Reading from istream \"%s\"\r\n", className);
                return false;
            }
        }
        if (stream.position() != end) system.printf("Mosk: Warning: Reading differs from saved file \"%s\"\r\n", className);
    }
    const long long rest = end - stream.position();
    if (rest > 0 && stream.skip(static_cast<int>(rest)) != rest) return false;
    return true;
}

bool Object::loadNewStream(System& system, Object*& out, const char* name) {
    if (name == nullptr) return false;
    clear(system, out);
    if (Object* named = system.findNamedObject(name)) {
        out = named;
        return true;
    }
    IStream* file = system.createObjectIStream(name);
    if (file == nullptr) {
        system.printf("Mosk: Error: Unable to open istream \"%s\"\r\n", name);
        return false;
    }
    const bool loaded = loadNew(system, out, *file, name);
    system.deleteIStream(file);
    return loaded;
}

bool Object::loadNew(System& system, Object*& out, IStream& stream, const char* name) {
    char className[64];
    if (!stream.streamStaticString(system, className, sizeof className, "Class name")) {
        system.printf("Mosk: Error: Reading from istream \"%s\"\r\n", name);
        return false;
    }
    RuntimeClass* cls = RuntimeClass::findClass(className);
    if (cls == nullptr) {
        system.printf("Mosk: Error: Class '%s' not found\r\n", className);
        return false;
    }
    if (!cls->is(absoluteClass())) {
        system.printf("Mosk: Error: Loading class '%s' need to be inherited from object\r\n", name);
        return false;
    }
    system.printf("Mosk: Loading: %s\r\n", name);
    clear(system, out);
    // Made by the class record and counted, without the creation calls.
    RuntimeObject* made = cls->create();
    if (made == nullptr) return false;
    made->actualClass()->increaseClassInstance();
    Object* object = static_cast<Object*>(made);
    out = object;
    system.setObjectName(object, name);
    if (!object->onLoad(system, stream)) {
        system.printf("Mosk: Error: Reading from istream \"%s(%s)\"\r\n", className, name);
        return false;
    }
    return true;
}

}  // namespace vosk::mosk
