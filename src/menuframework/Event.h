#pragma once
// The event record that reaches the node tree, and the base of the event filters.
#include "menuframework/Object.h"

namespace vosk::mosk {

struct EventData {
    enum Kind : int {
        ButtonPress = 1,
        ButtonRelease = 2,
        ButtonReleaseOutside = 3,
        UnicodePress = 4,
        UnicodeRelease = 5,
        UnicodeReleaseOutside = 6,
    };

    int eventType = 0;
    int inputIndex = 0;  // from 1; 0 for events of no input
    float value0 = 0, value1 = 0, value2 = 0;
};

class Event : public Object {
    MOSK_RUNTIME_CLASS(Event);
};

}  // namespace vosk::mosk
