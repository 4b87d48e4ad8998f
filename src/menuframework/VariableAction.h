#pragma once
// The writers of data objects: set from another data object, from an element, from a text; toggle
// and step a value; move it towards a target on every update, at a constant speed or braking
// near the target. A missing reference writes nothing; none uses the event up.
#include "menuframework/Action.h"

namespace vosk::mosk {

class SetVariableAction : public Action {
    MOSK_RUNTIME_CLASS(SetVariableAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_variable = nullptr;
    Data* m_data = nullptr;
};

// On Update records only: towards Data by at most Speed per second, stopping at it.
class SetVariableSoftAction : public SetVariableAction {
    MOSK_RUNTIME_CLASS(SetVariableSoftAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    float m_speed = 100.0f;

protected:
    // The share of full speed at distance from the target.
    virtual float speedFactor(float /*distance*/) { return 1.0f; }
};

// As the soft action, slowing down within the braking distance.
class SetVariableSineAction : public SetVariableSoftAction {
    MOSK_RUNTIME_CLASS(SetVariableSineAction);

public:
    bool onStream(System& system, Stream& stream) override;

    float m_brakingDistance = 0.0f;

protected:
    float speedFactor(float distance) override;
};

// The former name of the sine action, which warns when made or loaded.
class SetVariableSinusAction : public SetVariableSineAction {
    MOSK_RUNTIME_CLASS(SetVariableSinusAction);

public:
    bool onCreate(System& system) override;
    bool onLoad(System& system, IStream& stream) override;
};

// Data's value into the element of Variable at Index (truncated towards zero; read after Data).
class SetVariableArrayAction : public SetVariableAction {
    MOSK_RUNTIME_CLASS(SetVariableArrayAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_index = nullptr;
};

// Data's text, at most 1,023 characters of it, into Variable.
class SetStringAction : public Action {
    MOSK_RUNTIME_CLASS(SetStringAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_variable = nullptr;
    Data* m_data = nullptr;
};

// 0 becomes 1, anything else 0.
class ToggleVariableAction : public Action {
    MOSK_RUNTIME_CLASS(ToggleVariableAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_variable = nullptr;
};

// Adds the modify value; the limit is a ceiling counting up and a floor counting down.
class ModifyVariableAction : public Action {
    MOSK_RUNTIME_CLASS(ModifyVariableAction);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_variable = nullptr;
    float m_modifyValue = 0.0f;
    float m_limitValue = 0.0f;
};

}  // namespace vosk::mosk
