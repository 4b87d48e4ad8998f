#include "menuframework/BoundData.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(FloatRefData, Data, "vosk::mosk::FloatRefData");
MOSK_RUNTIME_CLASS_DEFINE(StringRefData, Data, "vosk::mosk::StringRefData");

bool BoolRefData::set(System& /*system*/, const char* text) {
    *m_target = textIsTrue(text);
    return true;
}
bool BoolRefData::set(System& /*system*/, float value) {
    *m_target = value == 1.0f;
    return true;
}
float BoolRefData::value(System& /*system*/) { return *m_target ? 1.0f : 0.0f; }
int BoolRefData::character(System& /*system*/, int position) {
    return textCharacter(*m_target ? "true" : "false", position);
}

bool IntRefData::set(System& system, const char* text) { return set(system, stringToFloat(text)); }
bool IntRefData::set(System& /*system*/, float value) {
    *m_target = roundToInt(value);
    return true;
}
float IntRefData::value(System& /*system*/) { return static_cast<float>(*m_target); }
int IntRefData::character(System& /*system*/, int position) { return m_text.character(*m_target, position); }

bool FloatRefData::set(System& system, const char* text) { return set(system, stringToFloat(text)); }
bool FloatRefData::set(System& /*system*/, float value) {
    *m_target = value;
    return true;
}
float FloatRefData::value(System& /*system*/) { return *m_target; }
int FloatRefData::character(System& /*system*/, int position) { return m_text.character(*m_target, position); }

bool StringRefData::set(System& /*system*/, const char* text) {
    stringDelete(*m_target);
    *m_target = stringDuplicate(text);
    return true;
}
bool StringRefData::set(System& system, float value) {
    return set(system, static_cast<const char*>(FloatSetText(value).text));
}
float StringRefData::value(System& /*system*/) { return *m_target != nullptr ? stringToFloat(*m_target) : 0.0f; }
int StringRefData::character(System& /*system*/, int position) { return textByte(*m_target, position); }

}  // namespace vosk::mosk
