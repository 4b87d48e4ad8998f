#pragma once
// The base of the actions that nodes run.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Mode;
class Rectangle;
struct EventData;

class Action : public Object {
    MOSK_RUNTIME_CLASS(Action);

public:
    // Whether the action used the event; the base uses none.
    virtual bool onEvent(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
        return false;
    }
};

}  // namespace vosk::mosk
