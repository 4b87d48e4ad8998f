#pragma once
// What every HUD page shares: the page contract, and the making of a page's named data objects
// with the report of one that could not be made.
#include <cstddef>
#include <string>

namespace vosk::zarn::menu {
class ZarnSystem;
}
namespace vosk::mosk {
class Data;
class StringData;
class WstringData;
}  // namespace vosk::mosk

namespace vosk::qv::menu {

// The operations of a HUD page and of the HUD manager, in this slot order. There is no virtual
// destructor: each page is destroyed through its own class.
class IMenuObject {
public:
    virtual void init(zarn::menu::ZarnSystem* system) = 0;
    virtual bool registerMenuData() = 0;
    virtual bool registerMenuFunctions() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void update(void* context) = 0;

protected:
    ~IMenuObject() = default;
};

// Where the pages' data objects get their memory: the menu framework's allocator. Null is the
// case of an object that cannot be made; tests put in an allocator that fails at a name.
using HudDataAllocator = void* (*)(size_t size, const char* name);
void* menuMemoryAllocate(size_t size, const char* name);
inline HudDataAllocator hudDataAllocator = &menuMemoryAllocate;

// Makes a page's data objects of one directory and gives each to the system's name tree. An
// object that cannot be made is reported: "Failed to register: <name> in <directory>" inside
// "\n\nError RegisterData: ...\n\n" on standard error. An object the name tree refuses (the
// system has said why) is deleted, so the page keeps no pointer to it.
class HudDataRegistrar {
public:
    HudDataRegistrar(zarn::menu::ZarnSystem* system, const char* directory) : mSystem(system), mDirectory(directory) {}
    void setDirectory(const char* directory) { mDirectory = directory; }
    // A value bound to the page's variable.
    void add(bool* variable, const char* name);
    void add(int* variable, const char* name);
    void add(float* variable, const char* name);
    // A text object holding its own copy, made with the page's text as its first value; `out` is
    // the registered object or null. False when it could not be made, reported only with `report`.
    bool addText(mosk::StringData*& out, const std::string& initial, const char* name, bool report = true);
    // The same for a wide text; a failure is always reported.
    bool addWideText(mosk::WstringData*& out, const std::u16string& initial, const char* name);
    // The report of an object of this directory that could not be made.
    void reportFailure(const char* name) const;

private:
    // Registers the object; null when the name tree refused it (then it is deleted).
    mosk::Data* give(mosk::Data* data);

    zarn::menu::ZarnSystem* mSystem;
    const char* mDirectory;
};

// Changes a page's text: its text object first (when it has one), then the page's copy.
void setPageText(zarn::menu::ZarnSystem* system, mosk::StringData* data, std::string& copy, const std::string& text);

}  // namespace vosk::qv::menu
