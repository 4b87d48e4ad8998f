#pragma once
// A named hook into the game's code.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Function : public Object {
    MOSK_RUNTIME_CLASS(Function);
};

}  // namespace vosk::mosk
