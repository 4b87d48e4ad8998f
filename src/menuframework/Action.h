#pragma once
// The actions that nodes run on the events that reach them: the base, which does nothing, lists
// and splits of actions, function calls, the input index record, the removal of the event and
// sounds. An action's answer says whether the event is used up.
#include "menuframework/List.h"
#include "menuframework/Object.h"

namespace vosk::mosk {

class Data;
class Function;
class Mode;
class Rectangle;
struct EventData;

class Action : public Object {
    MOSK_RUNTIME_CLASS(Action);

public:
    virtual bool onEvent(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
        return false;
    }
};

// Runs its actions in order up to the first that uses the event up.
class ActionListAction : public Action {
    MOSK_RUNTIME_CLASS(ActionListAction);

public:
    ActionListAction();
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;
    ObjectList& list() { return m_list; }

private:
    ObjectList m_list;
};

// Runs both its actions, always; true when either used the event up.
class SplitAction : public Action {
    MOSK_RUNTIME_CLASS(SplitAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Action* m_action1 = nullptr;
    Action* m_action2 = nullptr;
};

class CallFunctionAction : public Action {
    MOSK_RUNTIME_CLASS(CallFunctionAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Function* m_function = nullptr;
};

// Writes 1.0 or 0.0 for the call's answer; nothing without a function.
class CallFunctionVariableAction : public CallFunctionAction {
    MOSK_RUNTIME_CLASS(CallFunctionVariableAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_result = nullptr;
};

// Writes the event's input index counted from 0; events of no input write nothing.
class LastInputIndexAction : public Action {
    MOSK_RUNTIME_CLASS(LastInputIndexAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_data = nullptr;
};

// Uses the event up.
class RemoveEventAction : public Action {
    MOSK_RUNTIME_CLASS(RemoveEventAction);

public:
    bool onEvent(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) override {
        return true;
    }
};

class SoundAction : public Action {
    MOSK_RUNTIME_CLASS(SoundAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    int m_sound = 0;

protected:
    virtual float volume() const { return 1.0f; }
};

// The volume goes to the system as stored.
class VolumedSoundAction : public SoundAction {
    MOSK_RUNTIME_CLASS(VolumedSoundAction);

public:
    bool onStream(System& system, Stream& stream) override;

    float m_volume = 1.0f;

protected:
    float volume() const override { return m_volume; }
};

}  // namespace vosk::mosk
