/*
 * Carries a page's variables and texts into the menu system: an add method builds one object
 * through makeHudData and hands it to give, which registers it under the current directory. Two
 * failures stay apart on this path: missing memory is printed through reportFailure, while a
 * refused object is deleted without a report from here. setPageText later changes a text that was
 * registered this way.
 */
#include "QvMenu/HudPage.h"

#include <cstdio>
#include <new>

#include "Engine/GameMenu/ZarnSystem.h"
#include "menuframework/BoundData.h"
#include "menuframework/Data.h"
#include "menuframework/Memory.h"

namespace vosk::qv::menu {

namespace {

// A data object of class T in memory of the pages' allocator; null when none was given.
template <class T, class V>
T* makeHudData(V value, const char* name) {
    void* memory = hudDataAllocator(sizeof(T), name);
    // Placement new allocates nothing itself, so the null test has to come before the constructor
    // runs on the memory.
    return memory != nullptr ? ::new (memory) T(value, name) : nullptr;
}

}  // namespace

void* menuMemoryAllocate(size_t size, const char*) { return mosk::Memory::operator new(size); }

void HudDataRegistrar::reportFailure(const char* name) const {
    char line[512];
    std::snprintf(line, sizeof line, "Failed to register: %s in %s", name, mDirectory);
    std::fprintf(stderr, "\n\nError RegisterData: %s\n\n", line);
}

mosk::Data* HudDataRegistrar::give(mosk::Data* data) {
    // The result only tells acceptance; the caller gets back the very object it passed in, so the
    // casts in addText and addWideText return to the type that was made.
    if (mSystem->registerData(data, mDirectory) != nullptr) return data;
    delete data;
    return nullptr;
}

void HudDataRegistrar::add(bool* variable, const char* name) {
    if (auto* data = makeHudData<mosk::BoolRefData>(variable, name))
        give(data);
    else
        reportFailure(name);
}

void HudDataRegistrar::add(int* variable, const char* name) {
    if (auto* data = makeHudData<mosk::IntRefData>(variable, name))
        give(data);
    else
        reportFailure(name);
}

void HudDataRegistrar::add(float* variable, const char* name) {
    if (auto* data = makeHudData<mosk::FloatRefData>(variable, name))
        give(data);
    else
        reportFailure(name);
}

bool HudDataRegistrar::addText(mosk::StringData*& out, const std::string& initial, const char* name, bool report) {
    out = nullptr;
    auto* data = makeHudData<mosk::StringData>(initial.c_str(), name);
    if (data == nullptr) {
        if (report) reportFailure(name);
        return false;
    }
    out = static_cast<mosk::StringData*>(give(data));
    // True means the object was made, even if the tree refused it and out is null, so users of out
    // must still test it.
    return true;
}

bool HudDataRegistrar::addWideText(mosk::WstringData*& out, const std::u16string& initial, const char* name) {
    out = nullptr;
    auto* data = makeHudData<mosk::WstringData>(initial.c_str(), name);
    if (data == nullptr) {
        reportFailure(name);
        return false;
    }
    out = static_cast<mosk::WstringData*>(give(data));
    return true;
}

void setPageText(zarn::menu::ZarnSystem* system, mosk::StringData* data, std::string& copy, const std::string& text) {
    if (data != nullptr && system != nullptr) data->set(*system, text.c_str());
    copy = text;
}

}  // namespace vosk::qv::menu
