#pragma once
// Shared libraries loaded, searched and unloaded through the platform's dynamic loader.

namespace vosk::zarn {

using LibraryHandle = void*;

// Opens a library with lazy binding and global symbol visibility, so that libraries loaded later
// resolve against it. Null, with warning lines, when it cannot be opened.
LibraryHandle LoadLibrary(const char* path);
// The address of a symbol of the library; null, with warning lines, when it is missing.
void* GetProcAddress(LibraryHandle library, const char* name);
// Closes the library; 0 on success.
int FreeLibrary(LibraryHandle library);

}  // namespace vosk::zarn
