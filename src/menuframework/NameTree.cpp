#include "menuframework/NameTree.h"

#include <cstring>
#include <string>

#include "menuframework/Object.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

namespace {

// The walks over a list of links and everything below its directories.

bool nameListExists(NameLink* first, Object* object) {
    if (object == nullptr) return false;
    for (NameLink* l = first; l != nullptr; l = l->next()) {
        if (l->isDirectory() ? nameListExists(l->childLink(), object) : l->object() == object) return true;
    }
    return false;
}

// Unlinks and destroys the first link (in list order, depth first) that matches.
template <class Match>
bool nameListRemove(NameLink* directory, Match match) {
    NameLink* previous = nullptr;
    for (NameLink* l = directory->childLink(); l != nullptr; previous = l, l = l->next()) {
        if (match(l)) {
            if (previous == nullptr) {
                directory->setChildLink(l->next());
            } else {
                previous->setNext(l->next());
            }
            l->setNext(nullptr);
            delete l;
            return true;
        }
        if (l->isDirectory() && l->childLink() != nullptr && nameListRemove(l, match)) return true;
    }
    return false;
}

// Calls visit(link) for every object link below; stops at the first false when stopAtFailure.
template <class Visit>
bool nameListEachObject(NameLink* first, bool stopAtFailure, Visit visit) {
    bool all = true;
    for (NameLink* l = first; l != nullptr; l = l->next()) {
        bool done = true;
        if (l->isDirectory()) {
            done = nameListEachObject(l->childLink(), stopAtFailure, visit);
        } else if (l->object() != nullptr) {
            done = visit(l);
        }
        if (!done) {
            all = false;
            if (stopAtFailure) return false;
        }
    }
    return all;
}

int componentLength(const char* path) {
    const char* separator = NameLink::pathSeparator(path);
    return separator != nullptr ? static_cast<int>(separator - path) : static_cast<int>(std::strlen(path));
}

Object* nameListFind(NameLink* first, const char* path) {
    if (componentLength(path) > NameLink::kLookupComponentLimit) return nullptr;
    const char* separator = NameLink::pathSeparator(path);
    for (NameLink* l = first; l != nullptr; l = l->next()) {
        if (l->isDirectory()) {
            const char* name = l->text();
            if (separator == nullptr || name == nullptr || l->childLink() == nullptr) continue;
            const size_t length = static_cast<size_t>(separator - path);
            if (std::strlen(name) == length && std::strncmp(name, path, length) == 0) {
                if (Object* found = nameListFind(l->childLink(), separator + 1)) return found;
            }
            continue;
        }
        if (separator != nullptr) return nullptr;  // only object links from here on
        const char* name = l->text();
        if (name == nullptr) continue;
        const int order = std::strcmp(name, path);
        if (order == 0) return l->object();
        if (order > 0) return nullptr;
    }
    return nullptr;
}

NameLink* nameListFindLink(NameLink* first, Object* object, NameLink** directory, NameLink* owner) {
    for (NameLink* l = first; l != nullptr; l = l->next()) {
        if (l->isDirectory()) {
            if (NameLink* found = nameListFindLink(l->childLink(), object, directory, l)) return found;
        } else if (object != nullptr && l->object() == object) {
            if (directory != nullptr) *directory = owner;
            return l;
        }
    }
    return nullptr;
}

// Appends the path of the first link that matches to path.
template <class Match>
bool nameListPath(NameLink* first, Match match, std::string& path) {
    for (NameLink* l = first; l != nullptr; l = l->next()) {
        const char* name = l->text();
        if (match(l)) {
            if (name != nullptr) path += name;
            return true;
        }
        if (l->isDirectory()) {
            const size_t before = path.size();
            if (name != nullptr) path.append(name).append("/");
            if (nameListPath(l->childLink(), match, path)) return true;
            path.resize(before);
        }
    }
    return false;
}

// Writes the path into the caller's buffer: false, with an empty buffer, when none was found or
// it does not fit.
template <class Match>
bool copyNamePath(NameLink* first, Match match, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return false;
    buffer[0] = 0;
    std::string path;
    if (!nameListPath(first, match, path) || path.size() + 1 > static_cast<size_t>(size)) return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

bool clearNamedObjectFields(System& system, NameLink* link) {
    ClearStream clearer(true);
    Object* object = link->object();
    return clearer.streamObject(system, object, "Object", nullptr);
}

bool destroyNamedObject(NameLink* link) {
    Object* object = link->object();
    if (!RuntimeObject::destroyAs(object)) return false;
    // The link stays, but never points to a destroyed object.
    link->setObject(nullptr);
    return true;
}

}  // namespace

// ---- NameLink: each operation over this link and the links after it ----

NameLink::~NameLink() {
    for (NameLink* l = m_next; l != nullptr;) {
        NameLink* after = l->m_next;
        l->m_next = nullptr;
        delete l;
        l = after;
    }
}

const char* NameLink::pathSeparator(const char* path) {
    if (path == nullptr) return nullptr;
    for (; *path != 0; ++path) {
        if (*path == '/' || *path == '\\') return path;
    }
    return nullptr;
}

bool NameLink::save(System& system) {
    return nameListEachObject(this, false, [&](NameLink* l) {
        Object* object = l->object();
        return Object::saveNewStream(system, object);
    });
}
bool NameLink::exists(Object* object) { return nameListExists(this, object); }
bool NameLink::removeObject(System& /*system*/, Object* /*object*/) { return false; }
bool NameLink::removeDirectory(System& /*system*/, NameLink* /*link*/) { return false; }
bool NameLink::clearAll(System& system) {
    return nameListEachObject(this, false, [&](NameLink* l) { return clearNamedObjectFields(system, l); });
}
bool NameLink::deleteAll(System& /*system*/) { return nameListEachObject(this, false, destroyNamedObject); }
Object* NameLink::findObjectHierarchical(System& /*system*/, const char* path) {
    return path != nullptr ? nameListFind(this, path) : nullptr;
}
NameLink* NameLink::findObjectLinkHierarchical(System& /*system*/, Object* object) {
    return nameListFindLink(this, object, nullptr, nullptr);
}
NameLink* NameLink::findObjectDirectory(Object* object) {
    NameLink* directory = nullptr;
    return nameListFindLink(this, object, &directory, nullptr) != nullptr ? directory : nullptr;
}
bool NameLink::copyObjectFullName(Object* object, char* buffer, int size) {
    if (object == nullptr) return false;
    return copyNamePath(
        this, [object](NameLink* l) { return !l->isDirectory() && l->object() == object; }, buffer, size);
}
bool NameLink::copyPath(NameLink* link, char* buffer, int size) {
    if (link == nullptr) return false;
    return copyNamePath(
        this, [link](NameLink* l) { return l == link; }, buffer, size);
}
bool NameLink::streamAll(System& system, Stream& stream) {
    return nameListEachObject(this, true, [&](NameLink* l) {
        Object* object = l->object();
        return stream.streamObject(system, object, "Object", nullptr);
    });
}

// ---- ObjectLink ----

const char* ObjectLink::text() const { return m_object != nullptr ? m_object->name() : nullptr; }

bool ObjectLink::setText(const char* text) {
    if (text == nullptr || m_object == nullptr) return false;
    m_object->setName(text);
    return true;
}

// ---- DirectoryLink ----

DirectoryLink::DirectoryLink(const char* name) : m_text(stringDuplicate(name)) {}

DirectoryLink::~DirectoryLink() {
    stringDelete(m_text);
    delete m_child;
}

bool DirectoryLink::setText(const char* text) {
    if (text == nullptr) return false;
    stringDelete(m_text);
    m_text = stringDuplicate(text);
    return true;
}

void DirectoryLink::insertSorted(NameLink* link) {
    const bool directory = link->isDirectory();
    const char* name = link->text();
    NameLink* previous = nullptr;
    for (NameLink* l = m_child; l != nullptr; previous = l, l = l->next()) {
        if (directory && !l->isDirectory()) break;  // directories before every object
        if (directory == l->isDirectory()) {
            const char* other = l->text();
            if (other != nullptr && name != nullptr && std::strcmp(other, name) > 0) break;
        }
    }
    if (previous == nullptr) {
        link->setNext(m_child);
        m_child = link;
    } else {
        link->setNext(previous->next());
        previous->setNext(link);
    }
}

bool DirectoryLink::addObject(System& system, Object* object, const char* path) {
    if (object == nullptr || object->name() == nullptr) return false;
    if (path == nullptr || *path == 0) {
        insertSorted(new ObjectLink(object));
        return true;
    }
    NameLink* directory = addDirectory(system, path);
    return directory != nullptr && directory->addObject(system, object, nullptr);
}

NameLink* DirectoryLink::addDirectory(System& system, const char* path) {
    if (path == nullptr || *path == 0) return nullptr;
    const int length = componentLength(path);
    if (length > kCreateComponentLimit) return nullptr;
    char name[kCreateComponentLimit + 1];
    std::memcpy(name, path, static_cast<size_t>(length));
    name[length] = 0;
    NameLink* directory = nullptr;
    for (NameLink* l = m_child; l != nullptr; l = l->next()) {
        const char* text = l->text();
        if (text == nullptr || std::strcmp(text, name) != 0) continue;
        if (!l->isDirectory()) return nullptr;  // the name of an object
        directory = l;
        break;
    }
    if (directory == nullptr) {
        directory = new DirectoryLink(name);
        insertSorted(directory);
    }
    const char* separator = pathSeparator(path);
    if (separator == nullptr) return directory;
    return directory->addDirectory(system, separator + 1);
}

NameLink* DirectoryLink::findLink(const char* name) {
    if (name == nullptr) return nullptr;
    for (NameLink* l = m_child; l != nullptr; l = l->next()) {
        const char* text = l->text();
        if (text != nullptr && std::strcmp(text, name) == 0) return l;
    }
    return nullptr;
}

// ---- NameTree: the root, over its contents ----

bool NameTree::exists(Object* object) { return nameListExists(firstLink(), object); }

bool NameTree::removeObject(System& /*system*/, Object* object) {
    if (object == nullptr) return false;
    return nameListRemove(this, [object](NameLink* l) { return !l->isDirectory() && l->object() == object; });
}

bool NameTree::removeDirectory(System& /*system*/, NameLink* link) {
    if (link == nullptr) return false;
    return nameListRemove(this, [link](NameLink* l) { return l == link && l->isDirectory(); });
}

bool NameTree::saveAll(System& system) { return NameLink::save(system); }

bool NameTree::clearAll(System& system) {
    return nameListEachObject(firstLink(), false, [&](NameLink* l) { return clearNamedObjectFields(system, l); });
}

bool NameTree::deleteAll(System& system) {
    if (!clearAll(system)) return false;
    return nameListEachObject(firstLink(), false, destroyNamedObject);
}

Object* NameTree::findObjectHierarchical(System& /*system*/, const char* path) {
    return path != nullptr ? nameListFind(firstLink(), path) : nullptr;
}

NameLink* NameTree::findObjectLinkHierarchical(System& /*system*/, Object* object) {
    return nameListFindLink(firstLink(), object, nullptr, nullptr);
}

NameLink* NameTree::findObjectDirectory(Object* object) {
    NameLink* directory = nullptr;
    if (nameListFindLink(firstLink(), object, &directory, this) == nullptr) return nullptr;
    return directory;
}

bool NameTree::copyObjectFullName(Object* object, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return false;
    buffer[0] = 0;
    if (object == nullptr) return false;
    return copyNamePath(
        firstLink(), [object](NameLink* l) { return !l->isDirectory() && l->object() == object; }, buffer, size);
}

bool NameTree::copyPath(NameLink* link, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return false;
    buffer[0] = 0;
    if (link == nullptr) return false;
    return copyNamePath(
        firstLink(), [link](NameLink* l) { return l == link; }, buffer, size);
}

bool NameTree::streamAll(System& system, Stream& stream) {
    return nameListEachObject(firstLink(), true, [&](NameLink* l) {
        Object* object = l->object();
        return stream.streamObject(system, object, "Object", nullptr);
    });
}

}  // namespace vosk::mosk
