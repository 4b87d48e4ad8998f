#include "menuframework/System.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "menuframework/Data.h"
#include "menuframework/Event.h"
#include "menuframework/Effect.h"
#include "menuframework/Function.h"
#include "menuframework/MessageManager.h"
#include "menuframework/NameTree.h"
#include "menuframework/Node.h"
#include "menuframework/Pointer.h"
#include "menuframework/Stream.h"
#include "menuframework/Style.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(System, Object, "vosk::mosk::System");

namespace {
// The room of the system's message queue.
constexpr int kSystemMessageCount = 10;
// A formatted message is cut to this many characters.
constexpr int kPrintfLimit = 1023;
}  // namespace

System::System(float width, float height) : m_clipRect(-width / 2, -height / 2, width, height) {}

System::~System() {
    deleteCacheStreams();
    delete m_messageManager;
    delete m_nameTree;
}

bool System::onRegister(System& system, Stream& stream) {
    if (!Object::onRegister(system, stream) || !stream.streamInt(m_focusLockCount, "Lock count")) return false;
    Object* pointer = m_pointer;
    const bool pointerDone = stream.streamObject(system, pointer, "Pointer", Pointer::absoluteClass());
    m_pointer = classCast<Pointer>(pointer);
    if (pointer != nullptr && m_pointer == nullptr) {
        Object::clear(system, pointer);  // never another class in the pointer's place
        return false;
    }
    return pointerDone && stream.streamNode(system, m_firstNode, "Start node", nullptr);
}

// ---- life ----

bool System::init() {
    nameTree();
    m_systemStyle = registerStyle(new Style("System", 0), nullptr);
    if (m_messageManager == nullptr) m_messageManager = new MessageManager(kSystemMessageCount);
    Object* pointer = m_pointer;
    Object::create(*this, pointer, Pointer::absoluteClass());
    m_pointer = static_cast<Pointer*>(pointer);
    return true;
}

bool System::exit() {
    Object* pointer = m_pointer;
    Object::clear(*this, pointer);
    m_pointer = nullptr;
    Object* start = m_firstNode;
    Object::clear(*this, start);
    m_firstNode = nullptr;
    if (m_nameTree != nullptr) {
        m_nameTree->deleteAll(*this);
        delete m_nameTree;
        m_nameTree = nullptr;
    }
    delete m_messageManager;
    m_messageManager = nullptr;
    m_systemStyle = nullptr;
    return true;
}

void System::setSize(float width, float height) {
    Coordinate2 oldSize = m_clipRect.size;
    m_clipRect.position = Coordinate2(-width / 2, -height / 2);
    m_clipRect.size = Coordinate2(width, height);
    Coordinate2 newSize = m_clipRect.size;
    onSetSize(oldSize, newSize);
}

bool System::update(float seconds) {
    if (!onPreUpdate(seconds)) return false;
    m_mode.update(*this, nullptr, nullptr, m_clipRect, seconds, true, true);
    if (m_firstNode != nullptr && !m_firstNode->iterateUpdate(*this, m_mode, m_clipRect, seconds)) return false;
    if (m_messageManager != nullptr && !m_messageManager->processMessages(*this)) return false;
    if (!Pointer::update(*this, m_pointer, seconds)) return false;
    return onPostUpdate(seconds);
}

bool System::paint() {
    onPrePaint();
    if (m_firstNode != nullptr) {
        EffectPipe pipe;
        m_firstNode->iteratePaint(*this, m_mode, m_clipRect, nullptr, pipe);
    }
    if (!Pointer::paint(*this, m_pointer)) return false;
    onPostPaint();
    return true;
}

bool System::pointerMove(float x, float y) { return Pointer::move(*this, m_pointer, x, y); }

void System::deleteIStream(IStream* stream) { delete stream; }
void System::deleteOStream(OStream* stream) { delete stream; }

// ---- registration ----

Object* System::registerObject(Object* object, const char* directory) {
    if (object == nullptr) {
        printf("Mosk: Error: Cannot register null pointers\r\n");
        return nullptr;
    }
    if (object->name() == nullptr) {
        printf("Mosk: Error: Cannot register objects without name\r\n");
        return nullptr;
    }
    if (!object->onCreate(*this)) {
        printf("Mosk: Error: register onCreate returned false (%s %s)\r\n", object->name(),
               directory != nullptr ? directory : "");
        return nullptr;
    }
    if (!nameTree()->addObject(*this, object, directory)) {
        printf("Mosk: Error: Adding named object to nodetree (%s %s)\r\n", object->name(),
               directory != nullptr ? directory : "");
        return nullptr;
    }
    object->actualClass()->increaseClassInstance();
    return object;
}

Data* System::registerData(Data* data, const char* directory) {
    return registerObject(data, directory) != nullptr ? data : nullptr;
}
Style* System::registerStyle(Style* style, const char* directory) {
    return registerObject(style, directory) != nullptr ? style : nullptr;
}
Function* System::registerFunction(Function* function, const char* directory) {
    return registerObject(function, directory) != nullptr ? function : nullptr;
}

Object* System::reRegisterObject(Object* object, const char* directory, bool deleteOld) {
    if (object == nullptr) {
        printf("Mosk: Error: Cannot reregister null pointers\r\n");
        return nullptr;
    }
    if (object->name() == nullptr) {
        printf("Mosk: Error: Cannot reregister objects without name\r\n");
        return nullptr;
    }
    const char* shownDirectory = directory != nullptr ? directory : "";
    if (!object->onCreate(*this)) {
        printf("Mosk: Error: reRegister onCreate returned false (%s %s)\r\n", object->name(), shownDirectory);
        return nullptr;
    }
    RuntimeClass* cls = object->actualClass();
    cls->increaseClassInstance();
    // Not taken: the object stays the caller's, uncounted again.
    auto refuse = [cls]() -> Object* {
        cls->decreaseClassInstance();
        return nullptr;
    };
    char fullName[1024];
    const int n = directory != nullptr ? std::snprintf(fullName, sizeof fullName, "%s/%s", directory, object->name())
                                       : std::snprintf(fullName, sizeof fullName, "%s", object->name());
    if (n < 0 || n >= static_cast<int>(sizeof fullName)) return refuse();
    NameTree* tree = nameTree();
    Object* old = tree->findObjectHierarchical(*this, fullName);
    if (old == object) {
        cls->decreaseClassInstance();  // already there, and counted
        return object;
    }
    if (old == nullptr) {
        if (!tree->addObject(*this, object, directory)) {
            printf("Mosk: Error: Adding named object to nodetree (%s %s)\r\n", object->name(), shownDirectory);
            return refuse();
        }
        return object;
    }
    tree->removeObject(*this, old);
    RegisterStream replace(old, object);
    if (!replace.check(*this)) return refuse();
    if (!tree->addObject(*this, object, directory)) {
        printf("Mosk: Error: Adding named object to nodetree (%s %s)\r\n", object->name(), shownDirectory);
        return refuse();
    }
    if (!deleteOld) return old;
    ClearStream clearer(false);
    old->onClear(*this, clearer);
    RuntimeObject::destroyAs(old);
    return nullptr;
}

// ---- names ----

NameTree* System::nameTree() {
    if (m_nameTree == nullptr) m_nameTree = new NameTree;
    return m_nameTree;
}

Object* System::findNamedObject(const char* path) {
    return m_nameTree != nullptr ? m_nameTree->findObjectHierarchical(*this, path) : nullptr;
}

bool System::addNamedObject(Object* object, const char* path) { return nameTree()->addObject(*this, object, path); }

bool System::removeNamedObject(Object* object) {
    return m_nameTree != nullptr && m_nameTree->removeObject(*this, object);
}

bool System::copyObjectFullName(Object* object, char* buffer, int size) {
    if (m_nameTree == nullptr) {
        if (buffer != nullptr && size > 0) buffer[0] = 0;
        return false;
    }
    return m_nameTree->copyObjectFullName(object, buffer, size);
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
    if (*last == 0) return false;
    const int directoryLength = static_cast<int>(last - path) - (last == path ? 0 : 1);
    if (directoryLength > 1023) return false;
    char directory[1024];
    std::memcpy(directory, path, static_cast<size_t>(directoryLength));
    directory[directoryLength] = 0;
    NameLink* folder = directoryLength == 0 ? nameTree() : nameTree()->addDirectory(*this, directory);
    if (folder == nullptr) return false;
    if (NameLink* taken = folder->findLink(last)) return !taken->isDirectory() && taken->object() == object;
    char* previous = stringDuplicate(object->name());
    if (previous != nullptr) nameTree()->removeObject(*this, object);
    bool named = object->setName(last) && folder->addObject(*this, object, "");
    if (!named) {
        // Never a name the tree does not know: the old name and link come back.
        object->setName(previous);
        if (previous != nullptr) nameTree()->addObject(*this, object, nullptr);
    }
    stringDelete(previous);
    return named;
}

bool System::callFunction(const char* path) {
    Function* function = classCast<Function>(findNamedObject(path));
    return function != nullptr && function->call(*this);
}

bool System::streamAll(Stream& stream) {
    Object* self = this;
    const bool done = stream.streamObject(*this, self, "System", nullptr);
    NameTree* tree = nameTree();
    return tree->streamAll(*this, stream) && done;
}

// ---- files ----

void System::deleteCacheStreams() {
    deleteIStream(m_cacheIStream);
    m_cacheIStream = nullptr;
    deleteOStream(m_cacheOStream);
    m_cacheOStream = nullptr;
}

bool System::load(const char* name, const char* cacheFile) {
    if (cacheFile != nullptr) {
        m_cacheIStream = createIStream(cacheFile);
        if (m_cacheIStream != nullptr) {
            printf("Mosk: Using cache file '%s' for loading\r\n", cacheFile);
        } else {
            m_cacheOStream = createOStream(cacheFile);
            if (m_cacheOStream != nullptr) {
                printf("Mosk: Creating cache file '%s'\r\n", cacheFile);
            } else {
                printf("Mosk: Cannot create cache file '%s', using standard reading\r\n", cacheFile);
            }
        }
    }
    Object* loaded = nullptr;
    bool result = Object::loadNewStream(*this, loaded, name);
    if (m_firstNode == nullptr) {
        if (Node* node = classCast<Node>(loaded)) {
            m_firstNode = node;
            for (int kind : {EventData::PreWaitShow, EventData::PreShow, EventData::PostShow}) {
                EventData event;
                event.eventType = kind;
                EventIterator walker(event);
                Node* start = m_firstNode;
                walker.iterate(*this, start, m_clipRect, m_mode);
            }
        }
    }
    // What the load made belongs to the name tree or is the start node; an unnamed other is let go.
    if (loaded != nullptr && loaded != m_firstNode) Object::clear(*this, loaded);
    if (!update(0)) result = false;
    deleteCacheStreams();
    return result;
}

bool System::load(const char* name, Object*& out) {
    const bool loaded = Object::loadNewStream(*this, out, name);
    return update(0) && loaded;
}

bool System::save() { return m_nameTree != nullptr && m_nameTree->saveAll(*this); }

IStream* System::createObjectIStream(const char* name) {
    if (m_cacheOStream != nullptr) {
        IStream* file = createIStream(name);
        return file != nullptr ? new OutputIStream(m_cacheOStream, file) : nullptr;
    }
    if (m_cacheIStream != nullptr) return new CachedIStream(m_cacheIStream);
    return createIStream(name);
}

void System::printf(const char* format, ...) {
    OStream* out = infoOStream();
    if (out == nullptr) return;
    char text[kPrintfLimit + 1];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0) out->writeBuffer(text, n < kPrintfLimit ? n : kPrintfLimit);
}

// ---- input ----

bool System::buttonPress(int button, int inputIndex, int repeat) {
    return Pointer::buttonPress(*this, m_pointer, button, inputIndex, repeat);
}
bool System::buttonRelease(int button, int inputIndex) {
    return Pointer::buttonRelease(*this, m_pointer, button, inputIndex);
}
bool System::unicodePress(int character, int inputIndex, int repeat) {
    return Pointer::unicodePress(*this, m_pointer, character, inputIndex, repeat);
}
bool System::unicodeRelease(int character, int inputIndex) {
    return Pointer::unicodeRelease(*this, m_pointer, character, inputIndex);
}

void System::postMessage(int type, int value, float a, float b, float c) {
    if (m_messageManager == nullptr) return;
    Message message(type, value, a, b, c);
    m_messageManager->postMessage(*this, message);
}

}  // namespace vosk::mosk
