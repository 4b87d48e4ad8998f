#pragma once
// The base of the effects of the paint chain.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Effect : public Object {
    MOSK_RUNTIME_CLASS(Effect);
};

}  // namespace vosk::mosk
