#include "menuframework/Pointer.h"

#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/Node.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(Pointer, Object, "vosk::mosk::Pointer");
MOSK_RUNTIME_CLASS_DEFINE(DynamicIndexPointer, Pointer, "vosk::mosk::DynamicIndexPointer");
MOSK_RUNTIME_CLASS_DEFINE(LockPointerAction, Action, "vosk::mosk::LockPointerAction");
MOSK_RUNTIME_CLASS_DEFINE(UnlockPointerAction, Action, "vosk::mosk::UnlockPointerAction");
MOSK_RUNTIME_CLASS_DEFINE(PlayerInputIndexData, Data, "vosk::mosk::PlayerInputIndexData");

Rectangle Pointer::nodeRectangle(System& system) const {
    const Coordinate2& at = system.pointerPosition();
    return Rectangle(at.x, at.y, m_size.x, m_size.y);
}

bool Pointer::onPaint(System& system) {
    if (m_graphicalNode == nullptr) return true;
    Rectangle rectangle = nodeRectangle(system);
    Mode mode(1.0f, 1.0f, false);
    EffectPipe pipe;
    m_graphicalNode->iteratePaint(system, mode, rectangle, nullptr, pipe);
    return true;
}

bool Pointer::onUpdate(System& system, float timeStep) {
    system.pointerOldPosition() = system.pointerPosition();
    if (m_graphicalNode == nullptr) return true;
    Rectangle rectangle = nodeRectangle(system);
    Mode mode(1.0f, 1.0f, false);
    return m_graphicalNode->iterateUpdate(system, mode, rectangle, timeStep);
}

void Pointer::setGraphicalNode(System& system, Node* node) {
    Node::clear(system, m_graphicalNode);
    m_graphicalNode = node;
}

bool Pointer::clear(System& system, Pointer*& pointer) {
    Object* object = pointer;
    pointer = nullptr;
    return Object::clear(system, object);
}

bool Pointer::onMove(System& system, float x, float y) {
    system.pointerPosition() = Coordinate2(x, y);
    system.setPointerPosition(x, y);
    return true;
}

bool Pointer::onButtonPress(System& system, int button, int inputIndex, int repeatCount) {
    system.postMessage(EventData::ButtonPress, inputIndex, static_cast<float>(button), static_cast<float>(repeatCount),
                       0);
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

bool DynamicIndexPointer::onRegister(System& system, Stream& stream) {
    if (!Object::onRegister(system, stream)) return false;
    for (int& entry : m_indexOrder) {
        if (!stream.streamInt(entry, "Index order")) return false;
    }
    return stream.streamBool(m_locked, "Is locked");
}

bool DynamicIndexPointer::onUpdate(System& system, float timeStep) { return Pointer::onUpdate(system, timeStep); }

bool DynamicIndexPointer::onButtonPress(System& system, int button, int pad, int repeatCount) {
    int inputIndex = pad;
    if (pad >= 0 && pad <= kPads) {
        const int slot = pad - 1;
        m_lastPadIndex = pad != 0 ? slot : 0;
        if (m_locked && pad != 0) {
            if (m_indexOrder[slot] > m_assignedCount + 1) m_indexOrder[slot] = ++m_assignedCount;
            inputIndex = m_indexOrder[slot];
        } else {
            for (int i = 0; i < kPads; ++i) m_indexOrder[i] = i == slot ? 1 : kNoPlayer;
            inputIndex = 1;
        }
    }
    system.postMessage(EventData::ButtonPress, inputIndex, static_cast<float>(button), static_cast<float>(repeatCount),
                       0);
    return true;
}

bool DynamicIndexPointer::onButtonRelease(System& system, int button, int pad) {
    int inputIndex = pad;
    if (pad >= 0 && pad <= kPads) inputIndex = m_locked && pad > 0 ? m_indexOrder[pad - 1] : 1;
    system.postMessage(EventData::ButtonRelease, inputIndex, static_cast<float>(button), 0, 0);
    return true;
}

bool DynamicIndexPointer::lock(bool locked) {
    for (int& entry : m_indexOrder) entry = kNoPlayer;
    m_assignedCount = 0;
    m_locked = locked;
    return locked;
}

int DynamicIndexPointer::padIndex(int playerIndex) const {
    for (int slot = 0; slot < kPads; ++slot) {
        if (m_indexOrder[slot] == playerIndex + 1) return slot;
    }
    return 0;
}

bool DynamicIndexPointer::removeLockedPadIndex(int slot) {
    if (slot < 0 || slot >= kPads || m_indexOrder[slot] == kNoPlayer) return true;
    const int removed = m_indexOrder[slot];
    for (int& entry : m_indexOrder) {
        if (entry != kNoPlayer && entry > removed) --entry;
    }
    m_indexOrder[slot] = kNoPlayer;
    if (m_assignedCount > 0) --m_assignedCount;
    return true;
}

bool LockPointerAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamData(system, m_inputIndexData, "Input index data", nullptr);
}

namespace {

void lockSystemPointer(System& system, bool locked) {
    if (auto* pointer = classCast<DynamicIndexPointer>(system.pointer())) pointer->lock(locked);
}

}  // namespace

bool LockPointerAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    lockSystemPointer(system, true);
    return false;
}

bool UnlockPointerAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    lockSystemPointer(system, false);
    return false;
}

float PlayerInputIndexData::value(System& system, int index) {
    auto* pointer = classCast<DynamicIndexPointer>(system.pointer());
    if (index > 3 || pointer == nullptr) return 0.0f;
    return static_cast<float>(pointer->padIndex(index));
}

}  // namespace vosk::mosk
