#pragma once
// The argument and result types of the AI's script commands, by the type names the commands show:
// one console type per name. The enumerations read and write their words through their own stream
// operators (one table each); the lists read through their stream operators and refuse a text that
// is no sound list; a map cell reads its first word as three numbers joined by "/". Where two type
// names stand for one value ("zarn::Pos2" and "Pos2", "zarn::Pos3" and "Pos3", "zarn::Vec3" and
// "Vec3", "io::PlayerInputMap" and "zarn::io::PlayerInputMap"), the second is a type of its own
// that reads and writes like the first.
#include <list>
#include <span>
#include <string>
#include <vector>

#include "AI/BotLodLevel.h"
#include "AIBotActionPlan/BAPStatementType.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIPathFinding/MapPos.h"
#include "AIScripting/Script/ScriptTypeText.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObject.h"
#include "AIStrategicMap/Map/TemperatureTree.h"
#include "AIStrategicMap/StatusMap.h"
#include "AI/Module/CombatStrengthTypeText.h"
#include "AIUtils/EnumText.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Vector.h"
#include "QvMenu/RadioMessage.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleStreamed.h"

namespace vosk::qv::ai {

// The values under their second type names.
struct PlainPos2 : zarn::Pos2 {
    PlainPos2() : zarn::Pos2(0.0f, 0.0f) {}
    PlainPos2(const zarn::Pos2& p) : zarn::Pos2(p) {}
};
struct ZarnPos3 : zarn::Pos3 {
    ZarnPos3() : zarn::Pos3(0.0f, 0.0f, 0.0f) {}
    ZarnPos3(const zarn::Pos3& p) : zarn::Pos3(p) {}
};
struct ZarnVec3 : zarn::Vec3 {
    ZarnVec3() : zarn::Vec3(0.0f, 0.0f, 0.0f) {}
    ZarnVec3(const zarn::Vec3& v) : zarn::Vec3(v) {}
};
enum class ZarnPlayerInputMap : int {};

// The player inputs a bot's controls are mapped to, by the names without the constants' prefix
// ("PIYaw" ... "PINone"); 30 to 43 and 49 have none. An unknown word is -1 with a warning; a value
// without a name writes nothing and warns "Error: Unknown PlayerInputMap".
std::span<const EnumText> playerInputMapTexts();
zarn::io::PlayerInputMap readPlayerInputMap(const std::string& text);
std::string playerInputMapText(int input);

// The radio messages a bot listens to, by name; any other word is no message (0) with a warning.
std::span<const EnumText> radioMessageTexts();

// The map cell of a text: its first word scanned as "%f/%f/%f", each number truncated toward zero
// and a missing one 0. False when the word is empty, holds a number that cannot be read or
// anything after the last number read, or a number that is not finite or outside the int range
// (those components are 0).
bool readMapPosText(const std::string& text, MapPos& cell);

}  // namespace vosk::qv::ai

namespace vosk::zarn {

#define KORRIN_AI_STREAMED_TYPE(T, typeName)                 \
    template <>                                              \
    struct ConsoleType<T> : detail::StreamedConsoleType<T> { \
        static constexpr const char* name = typeName;        \
    }
KORRIN_AI_STREAMED_TYPE(qv::ai::BotLodLevel, "BotLodLevel");
KORRIN_AI_STREAMED_TYPE(qv::ai::BAPStatementType, "BAPStatementType");
KORRIN_AI_STREAMED_TYPE(qv::ai::InformationType, "ai::InformationType");
KORRIN_AI_STREAMED_TYPE(qv::ai::TemperatureTreeNode, "TemperatureTreeNode");
KORRIN_AI_STREAMED_TYPE(qv::ai::CombatStrengthType, "CombatStrengthType");
KORRIN_AI_STREAMED_TYPE(qv::ai::StrategyCondition::CompareType, "StrategyCondition::CompareType");
KORRIN_AI_STREAMED_TYPE(qv::ai::StrategyCondition::Compare, "StrategyCondition::Compare");
KORRIN_AI_STREAMED_TYPE(qv::ai::StrategyCondition::ConditionSide, "StrategyCondition::ConditionSide");
KORRIN_AI_STREAMED_TYPE(qv::ai::StrategyCondition::Conditional, "StrategyCondition::Conditional");
KORRIN_AI_STREAMED_TYPE(qv::ai::StrategyCondition::ConditionStrength, "StrategyCondition::ConditionStrength");
KORRIN_AI_STREAMED_TYPE(qv::ai::AIStrategicObject::StrategicObjectType, "AIStrategicObject::StrategicObjectType");
KORRIN_AI_STREAMED_TYPE(qv::ai::StatusMap::Status, "StatusMap::Status");
KORRIN_AI_STREAMED_TYPE(qv::ai::LandingZoneDirection, "LandingZoneDirection");
KORRIN_AI_STREAMED_TYPE(qv::ai::ScriptVariableType, "ScriptVariableType");
KORRIN_AI_STREAMED_TYPE(qv::ai::ScriptVariableUpdaterType, "ScriptVariableUpdaterType");
KORRIN_AI_STREAMED_TYPE(qv::ai::SCMoveType, "SCMoveType");
KORRIN_AI_STREAMED_TYPE(qv::ai::ScriptFlowType, "ScriptFlowType");
KORRIN_AI_STREAMED_TYPE(qv::ai::ScriptCommandType, "ScriptCommandType");
#undef KORRIN_AI_STREAMED_TYPE

template <>
struct ConsoleType<io::PlayerInputMap> {
    static constexpr const char* name = "io::PlayerInputMap";
    static void parse(const std::string& text, io::PlayerInputMap& value) { value = qv::ai::readPlayerInputMap(text); }
    static std::string format(io::PlayerInputMap value) { return qv::ai::playerInputMapText(value); }
};
template <>
struct ConsoleType<qv::ai::ZarnPlayerInputMap> {
    static constexpr const char* name = "zarn::io::PlayerInputMap";
    static void parse(const std::string& text, qv::ai::ZarnPlayerInputMap& value) {
        value = qv::ai::ZarnPlayerInputMap(qv::ai::readPlayerInputMap(text));
    }
    static std::string format(qv::ai::ZarnPlayerInputMap value) { return qv::ai::playerInputMapText(int(value)); }
};

// Only read: no command answers with a radio message.
template <>
struct ConsoleType<qv::menu::RadioMessage> {
    static constexpr const char* name = "RadioMessage";
    static void parse(const std::string& text, qv::menu::RadioMessage& value);
};

template <>
struct ConsoleType<Pos2> {
    static constexpr const char* name = "zarn::Pos2";
    static void parse(const std::string& text, Pos2& value) {
        Vec2 v;
        ConsoleType<Vec2>::parse(text, v);
        value = Pos2(v.x, v.y);
    }
    static std::string format(const Pos2& value) { return ConsoleType<Vec2>::format(Vec2(value.x, value.y)); }
};
// A second name's type reads and writes as the first's.
template <class T, class Base>
struct ReadAs {
    static void parse(const std::string& text, T& value) { ConsoleType<Base>::parse(text, value); }
    static std::string format(const T& value) { return ConsoleType<Base>::format(value); }
};
template <>
struct ConsoleType<qv::ai::PlainPos2> : ReadAs<qv::ai::PlainPos2, Pos2> {
    static constexpr const char* name = "Pos2";
};
template <>
struct ConsoleType<qv::ai::ZarnPos3> : ReadAs<qv::ai::ZarnPos3, Pos3> {
    static constexpr const char* name = "zarn::Pos3";
};
template <>
struct ConsoleType<qv::ai::ZarnVec3> : ReadAs<qv::ai::ZarnVec3, Vec3> {
    static constexpr const char* name = "zarn::Vec3";
};

// Only read, refused with "Error: '<text>' is not a valid <name>" when it is no sound list.
template <>
struct ConsoleType<std::vector<unsigned>> {
    static constexpr const char* name = "_STL::vector<zarn::uint>";
    static void parse(const std::string& text, std::vector<unsigned>& values);
};
template <>
struct ConsoleType<std::list<Vec2>> {
    static constexpr const char* name = "_STL::list<Vec2>";
    static void parse(const std::string& text, std::list<Vec2>& points);
};
template <>
struct ConsoleType<qv::ai::MapPos> {
    static constexpr const char* name = "ai::MapPos";
    static void parse(const std::string& text, qv::ai::MapPos& cell);
};

}  // namespace vosk::zarn
