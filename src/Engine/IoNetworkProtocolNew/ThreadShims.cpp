/*
 * Puts mutex and thread calls over pthreads, handing out each object as an opaque heap pointer
 * that its matching destroy or join call frees. A new thread gets its routine and argument through
 * a heap record, which it deletes itself.
 */
#include "Engine/IoNetworkProtocolNew/ThreadShims.h"

#include <pthread.h>

#include <new>

namespace {

struct StartRecord {
    ShimThreadRoutine start;
    void* parameter;
};

struct ThreadHandle {
    pthread_t thread;
};

extern "C" void* thread_main(void* record) {
    auto* r = static_cast<StartRecord*>(record);
    ShimThreadRoutine start = r->start;
    void* parameter = r->parameter;
    // Freed before the routine runs, so a routine that never returns does not hold on to the
    // record.
    delete r;
    (void)start(parameter);
    return nullptr;
}

}  // namespace

void* CreateMutex(void*, bool, const char*) {
    auto* m = new (std::nothrow) pthread_mutex_t;
    if (m == nullptr) return nullptr;
    if (pthread_mutex_init(m, nullptr) != 0) {
        delete m;
        return nullptr;
    }
    return m;
}

uint32_t WaitForSingleObject(void* handle, uint32_t) {
    if (handle == nullptr) return 0;
    return pthread_mutex_lock(static_cast<pthread_mutex_t*>(handle)) == 0 ? 10 : 0;
}

void ReleaseMutex(void* handle) {
    if (handle != nullptr) pthread_mutex_unlock(static_cast<pthread_mutex_t*>(handle));
}

void DestroyMutex(void* handle) {
    if (handle == nullptr) return;
    auto* m = static_cast<pthread_mutex_t*>(handle);
    pthread_mutex_destroy(m);
    delete m;
}

void* CreateThread(void*, size_t, ShimThreadRoutine start, void* parameter, uint32_t, unsigned long* threadId) {
    auto* record = new (std::nothrow) StartRecord{start, parameter};
    auto* handle = new (std::nothrow) ThreadHandle{};
    // The order of the tests matters: pthread_create runs only when both allocations and the
    // routine are good. On failure no thread owns the record, so both are deleted here; deleting
    // null is harmless.
    if (record == nullptr || handle == nullptr || start == nullptr ||
        pthread_create(&handle->thread, nullptr, thread_main, record) != 0) {
        delete record;
        delete handle;
        return nullptr;
    }
    if (threadId) *threadId = static_cast<unsigned long>(handle->thread);
    return handle;
}

void JoinThread(void* handle) {
    if (handle == nullptr) return;
    auto* h = static_cast<ThreadHandle*>(handle);
    pthread_join(h->thread, nullptr);
    delete h;
}
