#pragma once
// The pointer of a menu system: the entry of all input, which it queues as messages, and the
// keeper of the pointer position.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Pointer : public Object {
    MOSK_RUNTIME_CLASS(Pointer);

public:
    virtual bool onPaint(System& system);
    // The old pointer position becomes the current one.
    virtual bool onUpdate(System& system, float timeStep);
    // The pointer position becomes (x, y) and the platform is told.
    virtual bool onMove(System& system, float x, float y);
    virtual bool onButtonPress(System& system, int button, int inputIndex, int repeatCount);
    virtual bool onButtonRelease(System& system, int button, int inputIndex);
    virtual bool onUnicodePress(System& system, int character, int inputIndex, int repeatCount);
    virtual bool onUnicodeRelease(System& system, int character, int inputIndex);

    // Each true for no pointer, else the pointer's answer.
    static bool paint(System& system, Pointer* pointer);
    static bool update(System& system, Pointer* pointer, float timeStep);
    static bool move(System& system, Pointer* pointer, float x, float y);
    static bool buttonPress(System& system, Pointer* pointer, int button, int inputIndex, int repeatCount);
    static bool buttonRelease(System& system, Pointer* pointer, int button, int inputIndex);
    static bool unicodePress(System& system, Pointer* pointer, int character, int inputIndex, int repeatCount);
    static bool unicodeRelease(System& system, Pointer* pointer, int character, int inputIndex);
};

// The pointer that gives game pads their player numbers; the engine's menu system makes it at
// its start. So far it queues input as the plain pointer does.
class DynamicIndexPointer : public Pointer {
    MOSK_RUNTIME_CLASS(DynamicIndexPointer);
};

}  // namespace vosk::mosk
