#pragma once
// Thread and mutex functions named after the calls they stand in for, over POSIX threads.
#include <cstddef>
#include <cstdint>

using ShimThreadRoutine = unsigned long (*)(void* parameter);

// A mutex with default attributes; the arguments are ignored. Null on failure.
void* CreateMutex(void* attributes, bool initialOwner, const char* name);
// Null handle: 0. Otherwise waits for the lock without limit: 10 when taken, 0 when locking failed.
uint32_t WaitForSingleObject(void* handle, uint32_t timeout);
void ReleaseMutex(void* handle);
// Destroys and frees a mutex made by CreateMutex.
void DestroyMutex(void* handle);

// Starts a thread running start(parameter). Writes the thread id through threadId and returns
// the handle, or null (nothing left allocated) on failure. Attributes, stack size and flags are
// ignored.
void* CreateThread(void* attributes, size_t stackSize, ShimThreadRoutine start, void* parameter, uint32_t flags,
                   unsigned long* threadId);
// Waits for the thread to end and frees its handle.
void JoinThread(void* handle);
