#include "menuframework/Event.h"

#include "menuframework/Node.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(TypeEvent, Event, "vosk::mosk::TypeEvent");
MOSK_RUNTIME_CLASS_DEFINE(ButtonEvent, TypeEvent, "vosk::mosk::ButtonEvent");
// Both extended filters name TypeEvent as their parent class, not the class they derive from.
MOSK_RUNTIME_CLASS_DEFINE(ExtendedButtonEvent, TypeEvent, "vosk::mosk::ExtendedButtonEvent");
MOSK_RUNTIME_CLASS_DEFINE(UnicodeEvent, TypeEvent, "vosk::mosk::UnicodeEvent");
MOSK_RUNTIME_CLASS_DEFINE(ExtendedUnicodeEvent, TypeEvent, "vosk::mosk::ExtendedUnicodeEvent");
MOSK_RUNTIME_CLASS_DEFINE(AnyKeyEvent, Event, "vosk::mosk::AnyKeyEvent");

namespace {

const char* const kEventKindNames[] = {
    "No event",
    "ButtonPress",
    "ButtonRelease",
    "ButtonReleaseOutside",
    "UnicodePress",
    "UnicodeRelease",
    "UnicodeReleaseOutside",
    "GainFocus",
    "LostFocus",
    "PointerIn",
    "PointerOut",
    "PointerMove",
    "PointerMoveOut",
    "PreShow",
    "PostShow",
    "PreHide",
    "PostHide",
    "PreWaitShow",
    "PreWaitHide",
    "Quit",
    "Disable",
    "Enable",
    "Update",
};

const char* const kButtonNames[] = {
    "No button",  "Select",    "Cancel", "Back",  "Edit",   "Leftwards", "Upwards",
    "Rightwards", "Downwards", "Home",   "End",   "PageUp", "PageDown",  "Insert",
    "Delete",     "Backspace", "Tab",    "Start", "Enter",  "Scroll up", "Scroll down",
};

template <size_t N>
const char* tableName(const char* const (&table)[N], int value) {
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : nullptr;
}

// The value after value in first, first + 1, first + 2 (0 before the first), then 0.
int nextOfThree(int value, int first) {
    if (value == 0) return first;
    if (value == first || value == first + 1) return value + 1;
    return 0;
}

}  // namespace

const char* Button::buttonName(int code) { return tableName(kButtonNames, code); }

bool Event::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && stream.streamUbyte(m_inputIndex, "Input index (0 == all indexes)");
}

bool Event::onCheck(System& /*system*/, EventData& event) {
    return m_inputIndex == 0 || static_cast<int>(m_inputIndex) == event.inputIndex;
}

bool Event::check(System& system, Event* filter, EventData& event) {
    return filter != nullptr && filter->onCheck(system, event);
}

const char* Event::name(int kind) { return tableName(kEventKindNames, kind); }

bool TypeEvent::onStream(System& system, Stream& stream) {
    return Event::onStream(system, stream) && stream.streamIndex(m_eventType, nextIndex, Event::name, "Event type");
}

bool TypeEvent::onCheck(System& system, EventData& event) {
    return Event::onCheck(system, event) && event.eventType == m_eventType;
}

int TypeEvent::nextIndex(int kind) { return Event::name(kind) != nullptr ? kind + 1 : 0; }

bool ButtonEvent::onStream(System& system, Stream& stream) {
    return Event::onStream(system, stream) &&
           stream.streamIndex(m_eventType, eventNextIndex, Event::name, "Event type") &&
           stream.streamIndex(m_buttonType, buttonNextIndex, Button::buttonName, "Button type");
}

bool ButtonEvent::onCheck(System& system, EventData& event) {
    return Event::onCheck(system, event) && event.eventType == m_eventType &&
           event.value0 == static_cast<float>(m_buttonType);
}

int ButtonEvent::buttonNextIndex(int button) { return Button::buttonName(button) != nullptr ? button + 1 : 0; }
int ButtonEvent::eventNextIndex(int kind) { return nextOfThree(kind, EventData::ButtonPress); }

bool ExtendedButtonEvent::onStream(System& system, Stream& stream) {
    return ButtonEvent::onStream(system, stream) && stream.streamInt(m_repeatCount, "Repeat count");
}

bool ExtendedButtonEvent::onCheck(System& system, EventData& event) {
    return ButtonEvent::onCheck(system, event) && event.value1 == static_cast<float>(m_repeatCount);
}

bool UnicodeEvent::onStream(System& system, Stream& stream) {
    return Event::onStream(system, stream) &&
           stream.streamIndex(m_eventType, eventNextIndex, Event::name, "Event type") &&
           stream.streamWchar(m_unicode, "Unicode");
}

bool UnicodeEvent::onCheck(System& system, EventData& event) {
    return Event::onCheck(system, event) && event.eventType == m_eventType &&
           event.value0 == static_cast<float>(static_cast<short>(m_unicode));
}

int UnicodeEvent::eventNextIndex(int kind) { return nextOfThree(kind, EventData::UnicodePress); }

bool ExtendedUnicodeEvent::onStream(System& system, Stream& stream) {
    return UnicodeEvent::onStream(system, stream) && stream.streamInt(m_repeatCount, "Repeat count");
}

bool ExtendedUnicodeEvent::onCheck(System& system, EventData& event) {
    return UnicodeEvent::onCheck(system, event) && event.value1 == static_cast<float>(m_repeatCount);
}

bool AnyKeyEvent::onStream(System& system, Stream& stream) {
    return Event::onStream(system, stream) && stream.streamIndex(m_eventType, nextIndex, string, "Event type");
}

bool AnyKeyEvent::onCheck(System& system, EventData& event) {
    if (!Event::onCheck(system, event)) return false;
    switch (m_eventType) {
        case 1: return event.eventType == EventData::ButtonPress || event.eventType == EventData::UnicodePress;
        case 2: return event.eventType == EventData::ButtonRelease || event.eventType == EventData::UnicodeRelease;
        case 3:
            return event.eventType == EventData::ButtonReleaseOutside ||
                   event.eventType == EventData::UnicodeReleaseOutside;
        default: return false;
    }
}

int AnyKeyEvent::nextIndex(int state) { return nextOfThree(state, 1); }

const char* AnyKeyEvent::string(int state) {
    switch (state) {
        case 1: return "pressed";
        case 2: return "released";
        case 3: return "released outside";
        default: return nullptr;
    }
}

void EventIterator::iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) {
    if (node == nullptr) return;
    sendEvent(system, node, rectangle, mode, m_eventData);
    node->iterateIterator(system, mode, rectangle, *this);
}

}  // namespace vosk::mosk
