// The first byte picks where a cycle of field kinds starts and its stride; the rest is read
// through an IStream over memory until a read fails or the bytes run out, the body of a whole menu
// file among them. Every failure is a
// false answer; whatever was read is released (the run is leak-checked).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "menuframework/List.h"
#include "menuframework/NameTree.h"
#include "menuframework/Object.h"
#include "tests/menuframework/MenuTestStreams.h"

namespace {

using namespace vosk::mosk;

bool readMenuField(menutest::PictureSystem& system, menutest::ByteIStream& source, int kind) {
    switch (kind) {
        case 0: {
            char* text = nullptr;
            const bool read = source.streamString(text, "String");
            if (!read && text != nullptr) __builtin_trap();
            Memory::stringDelete(text);
            return read;
        }
        case 1: {
            char16_t* text = nullptr;
            const bool read = source.streamWstring(text, "Wstring");
            if (!read && text != nullptr) __builtin_trap();
            Memory::wstringDelete(text);
            return read;
        }
        case 2: {
            char buffer[16];
            return source.streamStaticString(system, buffer, sizeof buffer, "Static");
        }
        case 3: {
            int handle = 0;
            return source.streamPicture(system, handle, "Picture");
        }
        case 4: {
            ObjectList list(Object::absoluteClass());
            const bool read = source.streamList(system, list, "List");
            list.clear(system);
            return read;
        }
        case 5: {
            Object* object = nullptr;
            const bool read = source.streamObject(system, object, "Object", nullptr);
            Object::clear(system, object);
            return read;
        }
        case 6: {
            char16_t character = 0;
            return source.streamWchar(character, "Wchar");
        }
        default: {
            // The body of a menu file: its class name and the root object's fields.
            Object* root = nullptr;
            const bool read = Object::loadNew(system, root, source, "Fuzz/menu.mnu");
            Object::clear(system, root);
            return read;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr int kinds = 8;
    const int start = data[0] % kinds;
    const int stride = (data[0] >> 4) % (kinds - 1) + 1;
    menutest::PictureSystem system;
    menutest::ByteIStream source(std::vector<unsigned char>(data + 1, data + size));
    for (int kind = start; source.available() > 0; kind = (kind + stride) % kinds) {
        if (!readMenuField(system, source, kind)) break;
    }
    if (!system.nameTree()->deleteAll(system)) __builtin_trap();
    return 0;
}
