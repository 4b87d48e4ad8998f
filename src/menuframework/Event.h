#pragma once
// The event filters that menu files give action nodes, and the walker that offers one record to a
// whole subtree.
#include "menuframework/EventData.h"
#include "menuframework/Iterator.h"
#include "menuframework/Object.h"

namespace vosk::mosk {

// The base filter: only the input index, 0 matching every record.
class Event : public Object {
    MOSK_RUNTIME_CLASS(Event);

public:
    using Object::name;

    explicit Event(int inputIndex = 0) : m_inputIndex(static_cast<unsigned char>(inputIndex & 0xff)) {}
    bool onStream(System& system, Stream& stream) override;
    virtual bool onCheck(System& system, EventData& event);

    // False for no filter, else the filter's answer.
    static bool check(System& system, Event* filter, EventData& event);
    // "No event" ... "Update"; null for any other kind.
    static const char* name(int kind);

protected:
    unsigned char m_inputIndex;
};

// One event kind.
class TypeEvent : public Event {
    MOSK_RUNTIME_CLASS(TypeEvent);

public:
    explicit TypeEvent(int inputIndex = 0, int eventType = EventData::ButtonPress)
        : Event(inputIndex), m_eventType(eventType) {}
    bool onStream(System& system, Stream& stream) override;
    bool onCheck(System& system, EventData& event) override;

    // The kind after k while k has a name, then 0.
    static int nextIndex(int kind);

protected:
    int m_eventType;
};

// One button in one of the three button kinds.
class ButtonEvent : public TypeEvent {
    MOSK_RUNTIME_CLASS(ButtonEvent);

public:
    explicit ButtonEvent(int inputIndex = 0, int eventType = EventData::ButtonPress, int buttonType = Button::Select)
        : TypeEvent(inputIndex, eventType), m_buttonType(buttonType) {}
    bool onStream(System& system, Stream& stream) override;
    bool onCheck(System& system, EventData& event) override;

    static int buttonNextIndex(int button);
    static int eventNextIndex(int kind);

protected:
    int m_buttonType;
};

// A button with one repeat count. Its class record names TypeEvent as its parent.
class ExtendedButtonEvent : public ButtonEvent {
    MOSK_RUNTIME_CLASS(ExtendedButtonEvent);

public:
    explicit ExtendedButtonEvent(int inputIndex = 0, int eventType = EventData::ButtonPress,
                                 int buttonType = Button::Select)
        : ButtonEvent(inputIndex, eventType, buttonType) {}
    bool onStream(System& system, Stream& stream) override;
    bool onCheck(System& system, EventData& event) override;

private:
    int m_repeatCount = 0;
};

// One character in one of the three character kinds.
class UnicodeEvent : public TypeEvent {
    MOSK_RUNTIME_CLASS(UnicodeEvent);

public:
    explicit UnicodeEvent(int inputIndex = 0, int eventType = EventData::UnicodePress, char16_t unicode = 0)
        : TypeEvent(inputIndex, eventType), m_unicode(unicode) {}
    bool onStream(System& system, Stream& stream) override;
    bool onCheck(System& system, EventData& event) override;

    static int eventNextIndex(int kind);

protected:
    char16_t m_unicode;
};

// A character with one repeat count. Its class record names TypeEvent as its parent.
class ExtendedUnicodeEvent : public UnicodeEvent {
    MOSK_RUNTIME_CLASS(ExtendedUnicodeEvent);

public:
    explicit ExtendedUnicodeEvent(int inputIndex = 0, int eventType = EventData::UnicodePress, char16_t unicode = 0)
        : UnicodeEvent(inputIndex, eventType, unicode) {}
    bool onStream(System& system, Stream& stream) override;
    bool onCheck(System& system, EventData& event) override;

private:
    int m_repeatCount = 0;
};

// Any press (state 1), release (2) or release outside (3), of a button or a character.
class AnyKeyEvent : public Event {
    MOSK_RUNTIME_CLASS(AnyKeyEvent);

public:
    explicit AnyKeyEvent(int inputIndex = 0) : Event(inputIndex) {}
    bool onStream(System& system, Stream& stream) override;
    bool onCheck(System& system, EventData& event) override;

    static int nextIndex(int state);
    // "pressed", "released", "released outside"; null for any other state.
    static const char* string(int state);

private:
    int m_eventType = 1;
};

// Offers its record to a node and then to everything the node leads to, each node before its
// children.
class EventIterator final : public Iterator {
public:
    explicit EventIterator(const EventData& event) : Iterator(All), m_eventData(event) {}
    void iterateNext(System& system, Node*& node, Rectangle& rectangle, Mode& mode) override;

private:
    EventData m_eventData;
};

}  // namespace vosk::mosk
