#pragma once
// Lists of objects addressed by handles (0 is none), and the owning list that menu classes hold.
#include "menuframework/Memory.h"

namespace vosk::mosk {

class IStream;
class Object;
class OStream;
class RuntimeClass;
class Stream;
class System;

class List : public Memory {
public:
    virtual ~List() = default;
    // Releases every element (Object::clear): unnamed objects are destroyed, named ones dropped.
    virtual bool clear(System& system);
    virtual int firstHandle() { return 0; }
    virtual int lastHandle();
    virtual int nextHandle(int /*handle*/) { return 0; }
    virtual int previousHandle(int handle);
    virtual int objectCount();
    // For a handle not in the list, the count of the whole list.
    virtual int objectCountBeforeHandle(int handle);
    virtual int objectCountAfterHandle(int handle);
    virtual Object* objectFromHandle(int /*handle*/) { return nullptr; }
    virtual bool setObjectFromHandle(int /*handle*/, Object* /*object*/) { return false; }
    virtual Object* objectFromIndex(int index);
    virtual int indexFromHandle(int handle);
    virtual int handleFromIndex(int index);
    virtual int handleFromObject(Object* object);
    virtual RuntimeClass* validClass();
    virtual bool appendObject(System& /*system*/, Object* /*object*/) { return false; }
    virtual bool addObject(System& /*system*/, int /*handle*/, Object* /*object*/) { return false; }
    virtual void remove(System& /*system*/, int /*handle*/) {}
    virtual const char* string(System& system, int handle);
    virtual bool onLoad(System& system, IStream& stream);
    virtual bool onSave(System& system, OStream& stream);

    bool load(System& system, IStream& stream) { return onLoad(system, stream); }
    bool save(System& system, OStream& stream) { return onSave(system, stream); }
    // Every element through the stream's streamObject; a replaced object is stored, an element
    // that became null is removed.
    bool streamAll(System& system, Stream& stream);
};

// The list menu classes hold: elements of one class (or derived), a focus on the selected one.
// The links own neither their objects nor anything else: clear releases the objects.
class ObjectList : public List {
public:
    explicit ObjectList(RuntimeClass* validClass);
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList() override;

    bool clear(System& system) override;
    int firstHandle() override;
    int lastHandle() override;
    int nextHandle(int handle) override;
    int previousHandle(int handle) override;
    int objectCount() override;
    Object* objectFromHandle(int handle) override;
    bool setObjectFromHandle(int handle, Object* object) override;
    RuntimeClass* validClass() override { return m_validClass; }
    bool appendObject(System& system, Object* object) override;
    bool addObject(System& system, int handle, Object* object) override;
    void remove(System& system, int handle) override;
    bool onLoad(System& system, IStream& stream) override;

    virtual int focusHandle();
    virtual void setFocusHandle(int handle);

private:
    struct Link : Memory {
        Link* next = nullptr;
        Link* previous = nullptr;
        Object* object = nullptr;
        int handle = 0;
    };
    // A handle is a number the list gives each link (never 0), so that a handle from outside is
    // only ever compared, never followed.
    Link* linkOf(int handle);
    static int handleOf(Link* link) { return link != nullptr ? link->handle : 0; }
    Link* newLink(Object* object);
    bool accepts(Object* object);
    void destroyLinks();

    Link* m_first = nullptr;
    Link* m_last = nullptr;
    Link* m_focus = nullptr;
    RuntimeClass* m_validClass;
    int m_lastHandle = 0;
};

}  // namespace vosk::mosk
