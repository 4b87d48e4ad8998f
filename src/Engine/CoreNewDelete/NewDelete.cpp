// Replaces the global operator new and delete. With KORRIN_SYSTEM_HEAP (the sanitizer build) the
// toolchain's own operators stay in place, so every block is a system heap block.
#if !defined(KORRIN_SYSTEM_HEAP) || !KORRIN_SYSTEM_HEAP

#include <new>

#include "Engine/Core/GlobalAllocator.h"

namespace {

void* allocate(std::size_t size) {
    for (;;) {
        if (void* p = vosk::zarn::globalNew(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* allocateNoThrow(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow(size); }

void operator delete(void* p) noexcept { vosk::zarn::globalDelete(p); }
void operator delete[](void* p) noexcept { vosk::zarn::globalDelete(p); }
void operator delete(void* p, std::size_t) noexcept { vosk::zarn::globalDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { vosk::zarn::globalDelete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { vosk::zarn::globalDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { vosk::zarn::globalDelete(p); }

#endif
