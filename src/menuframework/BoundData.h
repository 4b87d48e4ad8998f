#pragma once
// Data objects bound to the game's variables: every read and write goes through the variable at
// the time of the call. Without a variable the object keeps the value itself.
#include "menuframework/Data.h"

namespace vosk::mosk {

// Reports the class of Data.
class BoolRefData : public Data {
public:
    using Data::character;
    using Data::set;
    using Data::value;

    BoolRefData(bool* variable, const char* name) : Data(name), m_target(variable != nullptr ? variable : &m_own) {}
    bool set(System& system, const char* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    bool* m_target;
    bool m_own = false;
};

// Reports the class of Data.
class IntRefData : public Data {
public:
    using Data::character;
    using Data::set;
    using Data::value;

    IntRefData(int* variable, const char* name) : Data(name), m_target(variable != nullptr ? variable : &m_own) {}
    bool set(System& system, const char* text) override;
    // Half away from zero.
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    int* m_target;
    int m_own = 0;
    IntText m_text;
};

class FloatRefData : public Data {
    MOSK_RUNTIME_CLASS(FloatRefData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit FloatRefData(float* variable = nullptr, const char* name = nullptr)
        : Data(name), m_target(variable != nullptr ? variable : &m_own) {}
    bool set(System& system, const char* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    float* m_target;
    float m_own = 0;
    FloatText m_text;
};

// The variable holds null or a text of Memory's string allocator: a set frees it
// (Memory::stringDelete) and leaves a fresh copy there. The object frees nothing of the variable's.
class StringRefData : public Data {
    MOSK_RUNTIME_CLASS(StringRefData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit StringRefData(char** variable = nullptr, const char* name = nullptr)
        : Data(name), m_target(variable != nullptr ? variable : &m_own) {}
    bool set(System& system, const char* text) override;
    // The text with seven fraction digits.
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    char** m_target;
    char* m_own = nullptr;
};

}  // namespace vosk::mosk
