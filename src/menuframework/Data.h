#pragma once
// The value interface of every data object.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Data : public Object {
    MOSK_RUNTIME_CLASS(Data);

public:
    // Copies the value as text into buffer (size bytes, ended by 0); the number of characters
    // copied. The base has no value and copies nothing.
    virtual int stringCopy(char* buffer, int size);
};

}  // namespace vosk::mosk
