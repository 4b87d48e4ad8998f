// Arbitrary text read word by word as every enumeration of the strategic AI that scripts name
// (tree nodes, combat strength classes, the strategy conditions' kinds, strategic object types,
// statuses, landing-zone sides): each reader gives a value of its table or its fallback, and a value
// it gives that has a name is written as that name, which reads back as the same value. A value
// without a name writes nothing (the status writes "Unknown").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "AI/Module/CombatStrengthTypeText.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObject.h"
#include "AIStrategicMap/Map/TemperatureTree.h"
#include "AIStrategicMap/StatusMap.h"
#include "Engine/Core/Debug.h"

using namespace vosk::qv::ai;

namespace {

// Reads the word as E; `low` to `high` are the values the reader may give. What a value it gave is
// written as must read back as that value, but for the one name that is written and not read.
template <class E>
void roundTrip(const std::string& word, int low, int high, int writtenOnly = -2) {
    std::istringstream in(word);
    E value{};
    in >> value;
    if (int(value) < low || int(value) > high) abort();
    std::ostringstream out;
    out << value;
    const std::string written = out.str();
    if (written.empty() || int(value) == writtenOnly) return;
    std::istringstream again(written);
    E back{};
    again >> back;
    if (back != value) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::string word;
    for (int words = 0; words < 64 && text >> word; ++words) {
        channels.str(std::string());
        roundTrip<TemperatureTreeNode>(word, -1, kTemperatureTreeNodes - 1);
        roundTrip<CombatStrengthType>(word, 0, CSTNumberOfTypes);
        roundTrip<StrategyCondition::ConditionType>(word, 0, 4);
        roundTrip<StrategyCondition::ConditionStrength>(word, 0, 6);
        roundTrip<StrategyCondition::CompareType>(word, 0, 3);
        roundTrip<StrategyCondition::ConditionSide>(word, 0, 3);
        roundTrip<StrategyCondition::Compare>(word, 0, 9);
        roundTrip<StrategyCondition::Conditional>(word, 0, StrategyCondition::kConditionals,
                                                  StrategyCondition::BattleShip);
        roundTrip<AIStrategicObject::StrategicObjectType>(word, 1, AIStrategicObject::Unknown);
        roundTrip<StatusMap::Status>(word, 0, 3);
        roundTrip<LandingZoneDirection>(word, 0, LZUndefined);
    }
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
