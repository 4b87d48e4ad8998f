/*
 * Walks and edits sequences of objects through integer handles, where 0 means no element. The List
 * methods build on firstHandle, nextHandle and objectFromHandle, so a subclass supplying these
 * gets counting, searching and streaming; the base defaults behave as an empty list. ObjectList
 * keeps the elements in a doubly linked chain with a focus on one link. It finds a handle by
 * searching from the head, so a walk by handles takes quadratic time. Call clear before
 * destruction, because the destructor frees the links alone.
 */
#include "menuframework/List.h"

#include "menuframework/Object.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

// ---- List: everything in terms of the handle operations ----

bool List::clear(System& system) {
    // Starts again from firstHandle on each pass, since a removed handle can no longer be stepped
    // from.
    for (int h = firstHandle(); h != 0; h = firstHandle()) {
        Object* object = objectFromHandle(h);
        if (object == nullptr) return true;
        // Unlinked before release, so the list does not hold an object that Object::clear has
        // destroyed.
        remove(system, h);
        if (!Object::clear(system, object)) return false;
    }
    return true;
}

int List::lastHandle() {
    int last = 0;
    for (int h = firstHandle(); h != 0; h = nextHandle(h)) last = h;
    return last;
}

// Remembers the handle one step back: with handles 4, 7, 9, asking for 9 returns 7. The first
// handle and an unknown one both give 0.
int List::previousHandle(int handle) {
    int previous = 0;
    for (int h = firstHandle(); h != 0; h = nextHandle(h)) {
        if (h == handle) return previous;
        previous = h;
    }
    return 0;
}

int List::objectCount() {
    int n = 0;
    // Stops at the first null object, leaving elements behind it uncounted; ObjectList counts its
    // links instead.
    for (int h = firstHandle(); h != 0 && objectFromHandle(h) != nullptr; h = nextHandle(h)) ++n;
    return n;
}

int List::objectCountBeforeHandle(int handle) {
    if (handle == 0) return 0;
    int n = 0;
    for (int h = firstHandle(); h != 0 && h != handle; h = nextHandle(h)) ++n;
    return n;
}

int List::objectCountAfterHandle(int handle) {
    if (handle == 0) return 0;
    int n = 0;
    for (int h = nextHandle(handle); h != 0 && objectFromHandle(h) != nullptr; h = nextHandle(h)) ++n;
    return n;
}

Object* List::objectFromIndex(int index) { return objectFromHandle(handleFromIndex(index)); }

int List::indexFromHandle(int handle) {
    if (handle == 0) return -1;
    int i = 0;
    for (int h = firstHandle(); h != 0; h = nextHandle(h), ++i) {
        if (h == handle) return i;
    }
    return -1;
}

// An index past the end runs into 0: with three elements, index 3 takes three steps and returns 0.
int List::handleFromIndex(int index) {
    if (index < 0) return 0;
    int h = firstHandle();
    for (int i = 0; i < index && h != 0; ++i) h = nextHandle(h);
    return h;
}

int List::handleFromObject(Object* object) {
    for (int h = firstHandle(); h != 0; h = nextHandle(h)) {
        if (objectFromHandle(h) == object) return h;
    }
    return 0;
}

RuntimeClass* List::validClass() { return Object::absoluteClass(); }

const char* List::string(System& /*system*/, int handle) {
    Object* object = objectFromHandle(handle);
    if (object == nullptr) return "<empty>";
    if (const char* name = object->name()) return name;
    return object->actualClass()->name();
}

bool List::onLoad(System& system, IStream& stream) {
    // Reads until a null object, the end marker written by onSave. Elements are appended to what
    // the list already holds.
    for (;;) {
        Object* object = nullptr;
        if (!Object::load(system, object, stream)) {
            Object::clear(system, object);
            return false;
        }
        if (object == nullptr) return true;
        if (!appendObject(system, object)) {
            // An element this list cannot hold is released, never kept unowned.
            Object::clear(system, object);
        }
    }
}

bool List::onSave(System& system, OStream& stream) {
    for (int h = firstHandle(); h != 0; h = nextHandle(h)) {
        Object* object = objectFromHandle(h);
        // A null element would read back as the end marker, so saving ends at it.
        if (object == nullptr) break;
        if (!Object::save(system, object, stream)) return false;
    }
    Object* none = nullptr;
    return Object::save(system, none, stream);
}

bool List::streamAll(System& system, Stream& stream) {
    for (int h = firstHandle(); h != 0;) {
        // Fetched before streaming, because remove may delete this link and the walk could not
        // continue from it.
        const int next = nextHandle(h);
        Object* object = objectFromHandle(h);
        Object* field = object;
        const bool done = stream.streamObject(system, field, "Object", nullptr);
        // A change is stored before done is tested, so the list matches field even when streaming
        // fails.
        if (field != object) {
            if (field == nullptr) {
                remove(system, h);
            } else {
                setObjectFromHandle(h, field);
            }
        }
        if (!done) return false;
        h = next;
    }
    return true;
}

// ---- ObjectList ----

ObjectList::ObjectList(RuntimeClass* validClass) : m_validClass(validClass) {}

ObjectList::~ObjectList() { destroyLinks(); }

void ObjectList::destroyLinks() {
    for (Link* link = m_first; link != nullptr;) {
        Link* next = link->next;
        delete link;
        link = next;
    }
    // m_lastHandle is not reset, so handles kept from before do not match the next links made.
    m_first = m_last = m_focus = nullptr;
}

ObjectList::Link* ObjectList::linkOf(int handle) {
    if (handle == 0) return nullptr;
    for (Link* link = m_first; link != nullptr; link = link->next) {
        if (link->handle == handle) return link;
    }
    return nullptr;
}

ObjectList::Link* ObjectList::newLink(Object* object) {
    Link* link = new Link;
    link->object = object;
    // The first handle is 1. After 0x7fffffff the count goes back to 1, which avoids signed
    // overflow and keeps 0 free to mean none.
    m_lastHandle = m_lastHandle == 0x7fffffff ? 1 : m_lastHandle + 1;
    link->handle = m_lastHandle;
    return link;
}

bool ObjectList::accepts(Object* object) {
    return object != nullptr && (m_validClass == nullptr || object->actualClass()->is(m_validClass));
}

bool ObjectList::clear(System& system) {
    for (Link* link = m_first; link != nullptr; link = link->next) {
        if (!Object::clear(system, link->object)) return false;
    }
    destroyLinks();
    return true;
}

int ObjectList::firstHandle() { return handleOf(m_first); }
int ObjectList::lastHandle() { return handleOf(m_last); }
int ObjectList::nextHandle(int handle) {
    Link* link = linkOf(handle);
    return link != nullptr ? handleOf(link->next) : 0;
}
int ObjectList::previousHandle(int handle) {
    Link* link = linkOf(handle);
    return link != nullptr ? handleOf(link->previous) : 0;
}
int ObjectList::objectCount() {
    int n = 0;
    for (Link* link = m_first; link != nullptr; link = link->next) ++n;
    return n;
}
Object* ObjectList::objectFromHandle(int handle) {
    Link* link = linkOf(handle);
    return link != nullptr ? link->object : nullptr;
}
bool ObjectList::setObjectFromHandle(int handle, Object* object) {
    Link* link = linkOf(handle);
    if (link == nullptr) return false;
    link->object = object;
    return true;
}

bool ObjectList::appendObject(System& /*system*/, Object* object) {
    if (!accepts(object)) return false;
    Link* link = newLink(object);
    link->previous = m_last;
    if (m_last != nullptr) {
        m_last->next = link;
    } else {
        m_first = link;
        // The first element of an empty list takes the focus; later additions leave it where it
        // is.
        m_focus = link;
    }
    m_last = link;
    return true;
}

// Inserts in front of handle, or at the end for 0. With handles 1, 2, inserting before 2 gives the
// order 1, 3, 2, so handles say nothing about position. On false the object stays with the caller.
bool ObjectList::addObject(System& system, int handle, Object* object) {
    if (!accepts(object)) return false;
    if (handle == 0) return appendObject(system, object);
    Link* before = linkOf(handle);
    if (before == nullptr) return false;
    Link* link = newLink(object);
    link->next = before;
    link->previous = before->previous;
    if (before->previous != nullptr) {
        before->previous->next = link;
    } else {
        m_first = link;
    }
    before->previous = link;
    return true;
}

void ObjectList::remove(System& /*system*/, int handle) {
    Link* link = linkOf(handle);
    if (link == nullptr) return;
    if (link->previous != nullptr) link->previous->next = link->next;
    if (link->next != nullptr) link->next->previous = link->previous;
    if (m_first == link) m_first = link->next;
    if (m_last == link) m_last = link->previous;
    // Must follow the update of m_first: when the focused link is also the first, the focus then
    // moves to its successor, or to null if the list is now empty.
    if (m_focus == link) m_focus = m_first;
    delete link;
}

bool ObjectList::onLoad(System& system, IStream& stream) {
    const bool done = List::onLoad(system, stream);
    // Set even after a failed load, as elements read before the failure stay in the list.
    m_focus = m_first;
    return done;
}

int ObjectList::focusHandle() { return handleOf(m_focus); }
// Handle 0 drops the focus, while an unknown handle leaves it unchanged.
void ObjectList::setFocusHandle(int handle) {
    if (handle == 0) {
        m_focus = nullptr;
    } else if (Link* link = linkOf(handle)) {
        m_focus = link;
    }
}

}  // namespace vosk::mosk
