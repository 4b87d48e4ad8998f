#pragma once
// The text layout of a font.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Style : public Object {
    MOSK_RUNTIME_CLASS(Style);
};

}  // namespace vosk::mosk
