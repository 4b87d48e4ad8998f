#include "menuframework/Pointer.h"

#include "menuframework/EventData.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(Pointer, Object, "vosk::mosk::Pointer");
MOSK_RUNTIME_CLASS_DEFINE(DynamicIndexPointer, Pointer, "vosk::mosk::DynamicIndexPointer");

bool Pointer::onPaint(System& /*system*/) { return true; }

bool Pointer::onUpdate(System& system, float /*timeStep*/) {
    system.pointerOldPosition() = system.pointerPosition();
    return true;
}

bool Pointer::onMove(System& system, float x, float y) {
    system.pointerPosition() = Coordinate2(x, y);
    system.setPointerPosition(x, y);
    return true;
}

bool Pointer::onButtonPress(System& system, int button, int inputIndex, int repeatCount) {
    system.postMessage(EventData::ButtonPress, inputIndex, static_cast<float>(button), static_cast<float>(repeatCount), 0);
    return true;
}
bool Pointer::onButtonRelease(System& system, int button, int inputIndex) {
    system.postMessage(EventData::ButtonRelease, inputIndex, static_cast<float>(button), 0, 0);
    return true;
}
bool Pointer::onUnicodePress(System& system, int character, int inputIndex, int repeatCount) {
    system.postMessage(EventData::UnicodePress, inputIndex, static_cast<float>(character),
                       static_cast<float>(repeatCount), 0);
    return true;
}
bool Pointer::onUnicodeRelease(System& system, int character, int inputIndex) {
    system.postMessage(EventData::UnicodeRelease, inputIndex, static_cast<float>(character), 0, 0);
    return true;
}

bool Pointer::paint(System& system, Pointer* pointer) { return pointer == nullptr || pointer->onPaint(system); }
bool Pointer::update(System& system, Pointer* pointer, float timeStep) {
    return pointer == nullptr || pointer->onUpdate(system, timeStep);
}
bool Pointer::move(System& system, Pointer* pointer, float x, float y) {
    return pointer == nullptr || pointer->onMove(system, x, y);
}
bool Pointer::buttonPress(System& system, Pointer* pointer, int button, int inputIndex, int repeatCount) {
    return pointer == nullptr || pointer->onButtonPress(system, button, inputIndex, repeatCount);
}
bool Pointer::buttonRelease(System& system, Pointer* pointer, int button, int inputIndex) {
    return pointer == nullptr || pointer->onButtonRelease(system, button, inputIndex);
}
bool Pointer::unicodePress(System& system, Pointer* pointer, int character, int inputIndex, int repeatCount) {
    return pointer == nullptr || pointer->onUnicodePress(system, character, inputIndex, repeatCount);
}
bool Pointer::unicodeRelease(System& system, Pointer* pointer, int character, int inputIndex) {
    return pointer == nullptr || pointer->onUnicodeRelease(system, character, inputIndex);
}

}  // namespace vosk::mosk
