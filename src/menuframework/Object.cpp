#include "menuframework/Object.h"

#include <cstring>

#include "menuframework/ClassStream.h"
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
        if (!stream.streamStaticString(system, "", "Object name") ||
            !stream.streamStaticString(system, "", "Class name")) {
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
// Records nest through object fields (a node's next node, for one) and through references that
// load other files; a menu file nesting deeper than this is refused rather than followed down the
// stack.
constexpr int kObjectRecordDepthLimit = 256;
int g_objectRecordDepth = 0;

struct ObjectRecordDepth {
    ObjectRecordDepth() { ++g_objectRecordDepth; }
    ~ObjectRecordDepth() { --g_objectRecordDepth; }
    ObjectRecordDepth(const ObjectRecordDepth&) = delete;
    ObjectRecordDepth& operator=(const ObjectRecordDepth&) = delete;
};

// The names whose files are being loaded, innermost first: a reference from inside a file to one
// of them that the name tree does not hold (its object could not take the name) is not opened
// again, so that files cannot load each other without end.
struct LoadingFile {
    const char* name;
    LoadingFile* outer;
};
LoadingFile* g_loadingFiles = nullptr;

// The objects whose onLoad runs, innermost first.
struct LoadingObject {
    explicit LoadingObject(Object* loading) : object(loading), outer(g_loadingObjects) { g_loadingObjects = this; }
    ~LoadingObject() { g_loadingObjects = outer; }
    LoadingObject(const LoadingObject&) = delete;
    LoadingObject& operator=(const LoadingObject&) = delete;

    Object* object;
    LoadingObject* outer;
    static inline LoadingObject* g_loadingObjects = nullptr;
};

bool loadFields(System& system, Object* object, IStream& stream) {
    const LoadingObject loading(object);
    return object->onLoad(system, stream);
}

bool isLoadingFile(const char* name) {
    for (const LoadingFile* f = g_loadingFiles; f != nullptr; f = f->outer) {
        if (std::strcmp(f->name, name) == 0) return true;
    }
    return false;
}
}  // namespace

bool Object::load(System& system, Object*& out, IStream& stream) {
    if (out != nullptr) clear(system, out);
    const ObjectRecordDepth depth;
    if (g_objectRecordDepth > kObjectRecordDepthLimit) return false;
    const int start = stream.position();
    unsigned int size = 0;
    char objectName[128];
    char className[64];
    if (!stream.streamUlong(size, "Ulong") ||
        !stream.streamStaticString(system, objectName, sizeof objectName, "Object name") ||
        !stream.streamStaticString(system, className, sizeof className, "Class name")) {
        return false;
    }
    // The record must end at or after its header and within the bytes the stream still has; a
    // size that points backwards would read the same bytes again.
    const long long end = static_cast<long long>(start) + size;
    if (end < stream.position() || end - stream.position() > stream.available()) return false;
    RuntimeClass* cls = className[0] != 0 ? stream.findClass(className) : nullptr;
    const bool objectClass = cls != nullptr && cls->is(Object::absoluteClass());
    if (className[0] != 0 && !objectClass) system.printf("Mosk: Error: Loading: Unknown class: %s\r\n", className);
    if (objectName[0] != 0) {
        if (Object* named = system.findNamedObject(objectName)) {
            out = named;
        } else if (className[0] != 0) {
            if (objectClass) {
                // Made by the class record and counted, without the creation calls.
                RuntimeObject* made = cls->create();
                if (made != nullptr) {
                    made->actualClass()->increaseClassInstance();
                    Object* object = static_cast<Object*>(made);
                    out = object;
                    system.setObjectName(object, objectName);
                    if (!loadFields(system, object, stream)) {
                        system.printf("Mosk: Error reading from istream \"%s\"\r\n", className);
                    }
                }
            }
            if (stream.position() != end)
                system.printf("Mosk: Warning: reading differs from saved file \"%s\"\r\n", className);
        } else if (!isLoadingFile(objectName)) {
            // A reference to an object of a file not loaded yet.
            loadNewStream(system, out, objectName);
        }
    } else if (objectClass) {
        RuntimeObject* made = cls->create();
        if (made != nullptr) {
            made->actualClass()->increaseClassInstance();
            out = static_cast<Object*>(made);
            if (!loadFields(system, out, stream)) {
                system.printf("Mosk: Error: Reading from istream \"%s\"\r\n", className);
                return false;
            }
        }
        if (stream.position() != end)
            system.printf("Mosk: Warning: Reading differs from saved file \"%s\"\r\n", className);
    }
    // The field read is over: what the class left unread is skipped, but a class that read past
    // the record fails it.
    const long long rest = end - stream.position();
    if (rest < 0) return false;
    if (rest > 0 && stream.skip(static_cast<int>(rest)) != rest) return false;
    return true;
}

bool Object::isBeingLoaded(Object* object) {
    for (const LoadingObject* l = LoadingObject::g_loadingObjects; l != nullptr; l = l->outer) {
        if (l->object == object) return true;
    }
    return false;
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
    LoadingFile loading{name, g_loadingFiles};
    g_loadingFiles = &loading;
    bool loaded = false;
    {
        ClassIStream* reader = new ClassIStream(file);
        if (reader->streamStart(system)) {
            loaded = loadNew(system, out, *reader, name);
            delete reader;
            g_loadingFiles = loading.outer;
            return loaded;
        }
        delete reader;
    }
    system.printf("Mosk: Info: Trying old format \"%s\"\r\n", name);
    file = system.createObjectIStream(name);
    if (file == nullptr) {
        system.printf("Mosk: Error: Unable to open istream \"%s\"\r\n", name);
    } else {
        loaded = loadNew(system, out, *file, name);
        system.deleteIStream(file);
    }
    g_loadingFiles = loading.outer;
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
    if (!loadFields(system, object, stream)) {
        system.printf("Mosk: Error: Reading from istream \"%s(%s)\"\r\n", className, name);
        return false;
    }
    return true;
}

bool Object::saveNewStream(System& system, Object*& object) {
    if (object == nullptr || !object->isStreamOwner() || object->name() == nullptr) return true;
    char fullName[256];
    NameTree* tree = system.nameTree();
    if (tree == nullptr || !tree->copyObjectFullName(object, fullName, sizeof fullName)) return true;
    OStream* file = system.createOStream(fullName);
    if (file == nullptr) {
        system.printf("Mosk: Error: Creating ostream \"%s\"\r\n", fullName);
        return false;
    }
    ClassOStream writer(file);
    const bool written = writer.streamStaticString(system, object->actualClass()->fullName(), "Class name") &&
                         object->onSave(system, writer) && writer.streamFinished(system);
    if (!written) system.printf("Mosk: Error: Writing to stream \"%s\"\r\n", fullName);
    return written;
}

}  // namespace vosk::mosk
