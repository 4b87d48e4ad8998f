#include "menuframework/Function.h"

#include "menuframework/Action.h"
#include "menuframework/EventData.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(ActionFunction, Function, "vosk::mosk::ActionFunction");

Function::Function(const char* name) : m_name(stringDuplicate(name)) {}
Function::~Function() { stringDelete(m_name); }

bool Function::setName(const char* name) { return stringReplace(m_name, name); }

bool Function::call(System& system) {
    if (m_name != nullptr) system.printf("Mosk: FunctionCall: %s\r\n", m_name);
    return true;
}

bool Function::clear(System& system, Function*& function) {
    Object* object = function;
    const bool done = Object::clear(system, object);
    function = nullptr;
    return done;
}

bool StaticFunction::call(System& /*system*/) { return m_function != nullptr && m_function(); }

bool ActionFunction::onStream(System& system, Stream& stream) {
    return Function::onStream(system, stream) && stream.streamAction(system, m_action, "Action", nullptr);
}

bool ActionFunction::call(System& system) {
    if (m_action == nullptr) return true;
    EventData press;
    press.eventType = EventData::ButtonPress;
    press.inputIndex = 0;
    press.value0 = static_cast<float>(Button::Select);
    press.value1 = 1;  // the first press
    m_action->onEvent(system, system.clipRect(), system.mode(), press);
    return true;
}

}  // namespace vosk::mosk
