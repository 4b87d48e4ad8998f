#pragma once
// One menu system: the owner of the name tree of named objects, the start node of the node tree,
// the pointer, the system style, the message queue and the system's own mode, and the source of
// everything menu objects need of the platform. The platform operations are virtual with
// defaults that know no file, font, picture or sound; the platform layer overrides them.
#include "menuframework/Mode.h"
#include "menuframework/Object.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Data;
class Function;
class MessageManager;
class NameTree;
class Node;
class Pointer;
class Style;

class System : public Object {
    MOSK_RUNTIME_CLASS(System);

public:
    explicit System(float width = 0, float height = 0);
    ~System() override;
    bool onRegister(System& system, Stream& stream) override;

    // The name tree, the "System" style (font 0) in the root, a message manager of 10 and a
    // Pointer.
    virtual bool init();
    // Clears the pointer and the start node, destroys every named object and the name tree, and
    // the message manager.
    virtual bool exit();
    virtual void setSize(float width, float height);
    virtual bool update(float seconds);
    virtual bool paint();
    virtual bool pointerMove(float x, float y);
    // Where printf writes; null: nowhere.
    virtual OStream* infoOStream() { return nullptr; }
    virtual IStream* createIStream(const char* /*name*/) { return nullptr; }
    virtual OStream* createOStream(const char* /*name*/) { return nullptr; }
    virtual void deleteIStream(IStream* stream);
    virtual void deleteOStream(OStream* stream);
    virtual bool setPointerPosition(float& /*x*/, float& /*y*/) { return true; }
    virtual bool charPaint(int /*character*/, int /*font*/, PaintData& /*quad*/) { return false; }
    virtual bool charMetrics(int /*character*/, int /*font*/, CharacterMetrics& /*metrics*/) { return false; }
    virtual float charKerning(int /*first*/, int /*second*/, int /*font*/) { return 0; }
    virtual float fontHeight(int /*font*/) { return 0; }
    virtual int fontHandle(const char* /*name*/) { return 0; }
    virtual const char* fontName(int /*font*/) { return nullptr; }
    virtual bool picturePaint(int /*picture*/, PaintData& /*quad*/) { return false; }
    virtual int pictureHandle(const char* /*name*/) { return 0; }
    virtual const char* pictureName(int /*picture*/) { return nullptr; }
    virtual float pictureWidth(int /*picture*/) { return 0; }
    virtual float pictureHeight(int /*picture*/) { return 0; }
    virtual bool soundPlay(int /*sound*/, float /*volume*/) { return false; }
    virtual int soundHandle(const char* /*name*/) { return 0; }
    virtual const char* soundName(int /*sound*/) { return nullptr; }
    virtual void onPrePaint() {}
    virtual void onPostPaint() {}
    virtual bool onPreUpdate(float /*seconds*/) { return true; }
    virtual bool onPostUpdate(float /*seconds*/) { return true; }
    virtual void onSetSize(Coordinate2& /*oldSize*/, Coordinate2& /*newSize*/) {}

    // Each gives the object to the name tree under its own name in directory (null or "" the
    // root) and answers it, or null with a "Mosk: Error" line; a refused object stays the caller's.
    Object* registerObject(Object* object, const char* directory);
    Data* registerData(Data* data, const char* directory);
    Style* registerStyle(Style* style, const char* directory);
    Function* registerFunction(Function* function, const char* directory);
    // Puts object in the place of the registered object of the same full name, every reference to
    // that one replaced. The old object is answered, or destroyed (and null answered) with
    // deleteOld; a new name is registered as registerObject does.
    Object* reRegisterObject(Object* object, const char* directory, bool deleteOld);

    Object* findNamedObject(const char* path);
    bool addNamedObject(Object* object, const char* path);
    bool removeNamedObject(Object* object);
    bool copyObjectFullName(Object* object, char* buffer, int size);
    // Names the object after the last component of path (split at the later of the last '/' and
    // '\\') in the directory before it, made as needed; false when that name is another's.
    bool setObjectName(Object* object, const char* path);
    bool isNameableObject(Object* object);
    // The named Function's answer; false for no such function.
    bool callFunction(const char* path);
    bool streamAll(Stream& stream);

    // Loads the object of the menu file name; the first node loaded becomes the start node and
    // gets the show records. With a cache file, the bytes of the load are replayed from it when it
    // opens, else recorded into it.
    bool load(const char* name, const char* cacheFile);
    bool load(const char* name, Object*& out);
    // Every stream-owning named object into its own menu file.
    bool save();
    // The stream through which loading opens every menu file.
    IStream* createObjectIStream(const char* name);
    OStream* createObjectOStream(const char* name) { return createOStream(name); }
    // Formats at most 1023 characters to infoOStream(); nothing without one.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool buttonPress(int button, int inputIndex, int repeat);
    bool buttonRelease(int button, int inputIndex);
    bool unicodePress(int character, int inputIndex, int repeat);
    bool unicodeRelease(int character, int inputIndex);
    void postMessage(int type, int value, float a, float b, float c);

    // Made by init (or by the first use before it); gone after exit.
    NameTree* nameTree();
    bool hasNameTree() const { return m_nameTree != nullptr; }
    Style* systemStyle() { return m_systemStyle; }
    Node*& firstNode() { return m_firstNode; }
    Mode& mode() { return m_mode; }
    Rectangle& clipRect() { return m_clipRect; }
    float width() const { return m_clipRect.size.x; }
    float height() const { return m_clipRect.size.y; }
    Pointer*& pointer() { return m_pointer; }
    Coordinate2& pointerPosition() { return m_pointerPosition; }
    Coordinate2& pointerOldPosition() { return m_pointerOldPosition; }
    MessageManager* messageManager() { return m_messageManager; }
    int focusLockCount() const { return m_focusLockCount; }
    void increaseLockCount() { ++m_focusLockCount; }
    void decreaseLockCount() { --m_focusLockCount; }

private:
    void deleteCacheStreams();

    Rectangle m_clipRect;
    Node* m_firstNode = nullptr;
    Pointer* m_pointer = nullptr;
    Style* m_systemStyle = nullptr;
    Mode m_mode{2, 2, true};
    int m_focusLockCount = 0;
    NameTree* m_nameTree = nullptr;
    Coordinate2 m_pointerPosition;
    Coordinate2 m_pointerOldPosition;
    MessageManager* m_messageManager = nullptr;
    IStream* m_cacheIStream = nullptr;
    OStream* m_cacheOStream = nullptr;
};

}  // namespace vosk::mosk
