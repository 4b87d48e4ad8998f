#pragma once
// Named hooks through which menus run code: the base (which only logs its call), a plain
// function, an action run as a Select press, and a member function of a page object.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Action;

class Function : public Object {
    MOSK_RUNTIME_CLASS(Function);

public:
    using Object::clear;

    explicit Function(const char* name = nullptr);
    ~Function() override;
    const char* name() const override { return m_name; }
    bool setName(const char* name) override;
    // The base logs "Mosk: FunctionCall: <name>" when it has a name; true.
    virtual bool call(System& system);

    static bool clear(System& system, Function*& function);

private:
    char* m_name;
};

// Reports the class of Function.
class StaticFunction : public Function {
public:
    StaticFunction(bool (*function)(), const char* name) : Function(name), m_function(function) {}
    bool call(System& system) override;

private:
    bool (*m_function)();
};

// Runs its action with a Select press of input 0 in the system's rectangle and mode; true.
class ActionFunction : public Function {
    MOSK_RUNTIME_CLASS(ActionFunction);

public:
    explicit ActionFunction(const char* name = nullptr, Action* action = nullptr) : Function(name), m_action(action) {}
    bool onStream(System& system, Stream& stream) override;
    bool call(System& system) override;

private:
    Action* m_action;
};

// A bool member of a page object taking no arguments (virtual members dispatch virtually); the
// page object belongs to the page. Reports the class of Function.
template <class T>
class MemberFunction : public Function {
public:
    using Method = bool (T::*)();

    MemberFunction(const char* name, T* object, Method method) : Function(name), m_object(object), m_method(method) {}
    bool call(System& /*system*/) override {
        return m_object != nullptr && m_method != nullptr && (m_object->*m_method)();
    }

private:
    T* m_object;
    Method m_method;
};

}  // namespace vosk::mosk
