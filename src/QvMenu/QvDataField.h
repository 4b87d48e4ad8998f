#pragma once
// A data field of one class. The streams leave the field's class to the class that owns the
// field: a data object of another class that a stream puts in it is released here (an unnamed one
// destroyed) and the visit fails.
#include "menuframework/Data.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

template <class T>
bool streamDataOf(System& system, Stream& stream, T*& field, const char* label) {
    Data* data = field;
    const bool streamed = stream.streamData(system, data, label, T::absoluteClass());
    if (data != nullptr && classCast<T>(data) == nullptr) {
        Object* other = data;
        Object::clear(system, other);
        field = nullptr;
        return false;
    }
    field = static_cast<T*>(data);
    return streamed;
}

}  // namespace vosk::mosk
