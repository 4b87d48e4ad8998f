#pragma once
// An allocator for node containers (maps, lists) whose nodes come and go all the time, such as the
// object manager's grid lists and message queue: a block of one node that is given back is kept
// and handed out again for the next node of the same type, so that a container that only churns
// its entries stops allocating once it has reached its largest size. Requests of several elements
// go to operator new and delete as usual. The kept blocks are never returned to the system; a lock
// guards them, so containers on any thread may use it.
#include <cstddef>
#include <mutex>
#include <new>

namespace vosk::zarn {

namespace detail {

// The kept blocks of nodes of type T, linked through their first bytes. Made once and never
// destroyed: containers destroyed at program exit still give their nodes back here.
template <class T>
class RecycledBlocks {
public:
    static void* take() {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        Link* block = s.head;
        if (block != nullptr) s.head = block->next;
        return block;
    }
    static void keep(void* block) {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.head = new (block) Link{s.head};
    }

private:
    struct Link {
        Link* next;
    };
    struct State {
        std::mutex mutex;
        Link* head = nullptr;
    };
    static State& state() {
        static State* s = new State();
        return *s;
    }
    static_assert(sizeof(T) >= sizeof(Link), "a node must hold the link of a kept block");
};

}  // namespace detail

template <class T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) {}

    T* allocate(size_t n) {
        if (n == 1)
            if (void* block = detail::RecycledBlocks<T>::take()) return static_cast<T*>(block);
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, size_t n) {
        if (p == nullptr) return;
        if (n == 1)
            detail::RecycledBlocks<T>::keep(p);
        else
            ::operator delete(p, std::align_val_t(alignof(T)));
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const {
        return true;
    }
};

}  // namespace vosk::zarn
