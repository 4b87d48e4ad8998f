#pragma once
// The name tree of a menu system: directories of links to named objects, addressed by paths whose
// components are separated by '/' or '\\'. A directory lists its directories first, then its
// objects, each in byte order of their names. The tree owns its links, never the objects.
//
// A path component longer than 127 characters finds nothing and one longer than 255 creates no
// directory; a full name that does not fit the caller's buffer is refused: names are never cut.
#include "menuframework/Memory.h"

namespace vosk::mosk {

class Object;
class Stream;
class System;

class NameLink : public Memory {
public:
    static constexpr int kLookupComponentLimit = 127;
    static constexpr int kCreateComponentLimit = 255;

    NameLink() = default;
    NameLink(const NameLink&) = delete;
    NameLink& operator=(const NameLink&) = delete;
    // Destroys the links after this one.
    virtual ~NameLink();

    virtual const char* text() const { return nullptr; }
    virtual bool setText(const char* /*text*/) { return false; }
    virtual Object* object() const { return nullptr; }
    virtual void setObject(Object* /*object*/) {}
    virtual bool isDirectory() const { return false; }
    virtual NameLink* childLink() const { return nullptr; }
    virtual void setChildLink(NameLink* /*link*/) {}
    // The operations below cover this link and the links after it.
    // Every stream-owning named object below into its own menu file; false when one fails, but
    // the others are still written.
    virtual bool save(System& system);
    virtual bool exists(Object* object);
    virtual bool addObject(System& /*system*/, Object* /*object*/, const char* /*path*/) { return false; }
    virtual NameLink* addDirectory(System& /*system*/, const char* /*path*/) { return nullptr; }
    virtual bool removeObject(System& system, Object* object);
    virtual bool removeDirectory(System& system, NameLink* link);
    virtual bool clearAll(System& system);
    virtual bool deleteAll(System& system);
    virtual Object* findObjectHierarchical(System& system, const char* path);
    virtual NameLink* findObjectLinkHierarchical(System& system, Object* object);
    virtual NameLink* findLink(const char* /*name*/) { return nullptr; }
    virtual NameLink* findObjectDirectory(Object* object);
    virtual bool copyObjectFullName(Object* object, char* buffer, int size);
    virtual bool copyPath(NameLink* link, char* buffer, int size);
    virtual bool streamAll(System& system, Stream& stream);

    // The first '/' or '\\' of the text; null for none or a null text.
    static const char* pathSeparator(const char* path);

    NameLink* next() const { return m_next; }
    void setNext(NameLink* next) { m_next = next; }

private:
    NameLink* m_next = nullptr;
};

class ObjectLink : public NameLink {
public:
    explicit ObjectLink(Object* object) : m_object(object) {}
    const char* text() const override;
    bool setText(const char* text) override;
    Object* object() const override { return m_object; }
    void setObject(Object* object) override { m_object = object; }

private:
    Object* m_object;
};

class DirectoryLink : public NameLink {
public:
    DirectoryLink() = default;
    explicit DirectoryLink(const char* name);
    ~DirectoryLink() override;

    const char* text() const override { return m_text; }
    bool setText(const char* text) override;
    bool isDirectory() const override { return true; }
    NameLink* childLink() const override { return m_child; }
    void setChildLink(NameLink* link) override { m_child = link; }
    bool addObject(System& system, Object* object, const char* path) override;
    NameLink* addDirectory(System& system, const char* path) override;
    // The first link of this directory (no recursion) whose text is name.
    NameLink* findLink(const char* name) override;

private:
    void insertSorted(NameLink* link);

    NameLink* m_child = nullptr;
    char* m_text = nullptr;
};

class NameTree : public DirectoryLink {
public:
    NameLink* firstLink() const { return childLink(); }
    // save over all contents; true for an empty tree.
    bool saveAll(System& system);

    bool exists(Object* object) override;
    bool removeObject(System& system, Object* object) override;
    bool removeDirectory(System& system, NameLink* link) override;
    bool clearAll(System& system) override;
    // Clears every object, then, if that succeeded, destroys every object: no object refers to
    // another while they are destroyed. The links stay.
    bool deleteAll(System& system) override;
    Object* findObjectHierarchical(System& system, const char* path) override;
    NameLink* findObjectLinkHierarchical(System& system, Object* object) override;
    NameLink* findObjectDirectory(Object* object) override;
    bool copyObjectFullName(Object* object, char* buffer, int size) override;
    bool copyPath(NameLink* link, char* buffer, int size) override;
    bool streamAll(System& system, Stream& stream) override;
};

}  // namespace vosk::mosk
