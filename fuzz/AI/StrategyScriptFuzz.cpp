// Arbitrary text run line by line as the AI's vocabulary, meant for the strategies ("aiStrategy":
// strategies, prerequisites, conditions of any words and numbers, "completeConditions",
// "completeStrategies", "forceStrategy"), with the strategic areas the area conditions name. The
// target's own lines set the state vectors: "#own I V" and "#enemy I V" set entry I (0 to 47) of
// the own or the enemy vector to V (any number, "nan" and "inf" too), and "#score" scores every
// strategy. After the lines every strategy is scored again: for both sides, against no active
// strategy, the side's forced one and every strategy, with its abort value. A strategy scores 0
// without a prerequisite, while a required strategy is not the active one and while a prohibited
// one is; anything else would be a fault of the score. "#pass B" runs one update slice of both
// sides' commanders with the budget B (any number: 0, negative, "nan", "inf"), the commanders made
// at the first such line with every strategy made so far; each must stay at a state of its cycle.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "AI/Module/StrategyManager.h"
#include "AI/Module/SAI.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "Engine/Core/Debug.h"
#include "engine/console/OldConsole.h"
#include "AIScriptInput.h"

using namespace vosk;
using qv::ai::Strategy;
using qv::ai::StrategyCondition;

namespace {

constexpr int MaxStrategyLines = 64;

struct ScoredStates {
    float own[StrategyCondition::kConditionals] = {};
    float enemy[StrategyCondition::kConditionals] = {};
};

// Sets an entry of a vector for "#own I V" and "#enemy I V"; false for a line of the vocabulary.
bool setStateEntry(const std::string& line, ScoredStates& states) {
    std::istringstream words(line);
    std::string verb, value;
    int entry = -1;
    words >> verb >> entry >> value;
    float* vector = verb == "#own" ? states.own : verb == "#enemy" ? states.enemy : nullptr;
    if (vector == nullptr) return false;
    if (entry >= 0 && entry < StrategyCondition::kConditionals) vector[entry] = std::strtof(value.c_str(), nullptr);
    return true;
}

std::vector<Strategy*> everyStrategy(qv::ai::StrategyManager& registry) {
    std::vector<Strategy*> all;
    std::istringstream names(registry.listStrategies());
    for (std::string name; std::getline(names, name);)
        if (Strategy* strategy = registry.getStrategy(name)) all.push_back(strategy);
    return all;
}

void scoreEveryStrategy(const ScoredStates& states) {
    qv::ai::StrategyManager* registry = qv::ai::StrategyManager::getInstance();
    if (registry == nullptr) return;
    const std::vector<Strategy*> all = everyStrategy(*registry);
    for (int side = 1; side <= 2; ++side) {
        std::vector<Strategy*> actives = all;
        actives.push_back(nullptr);
        actives.push_back(registry->getForcedStrategy(side));
        for (Strategy* strategy : all) {
            for (Strategy* active : actives) {
                const float score = strategy->calculatePrerequisite(states.own, states.enemy, active, side);
                strategy->calculateAbortCondition(states.own, states.enemy, active, side);
                const std::set<Strategy*>& required = strategy->getRequiredPrecedingStrategies();
                const bool barred = strategy->getPrerequisite() == nullptr ||
                                    (!required.empty() && required.count(active) == 0) ||
                                    strategy->getProhibitedPrecedingStrategies().count(active) != 0;
                if (barred && score != 0.0f) {
                    fprintf(stderr, "strategy %s scored %g for side %d while it may not score\n",
                            strategy->getName().c_str(), double(score), side);
                    std::abort();
                }
            }
        }
    }
}

// Both sides' commanders, made at the first "#pass" line.
using Commanders = std::unique_ptr<qv::ai::SAI>[2];

bool commanderPass(const std::string& line, Commanders& commanders) {
    std::istringstream words(line);
    std::string verb, value;
    words >> verb >> value;
    if (verb != "#pass") return false;
    qv::ai::StrategyManager* registry = qv::ai::StrategyManager::getInstance();
    for (int side = 1; side <= 2; ++side) {
        std::unique_ptr<qv::ai::SAI>& commander = commanders[side - 1];
        if (commander == nullptr) {
            commander = std::make_unique<qv::ai::SAI>(side, 1, 1, zarn::Vec2(0, 0), zarn::Vec2(512, 512));
            if (registry != nullptr)
                for (Strategy* strategy : everyStrategy(*registry)) commander->addStrategy(strategy);
        }
        commander->update(std::strtof(value.c_str(), nullptr));
        const int state = commander->getUpdateState();
        if (!(state == 18 || (state >= 0 && state <= 14 && state != 4))) {
            fprintf(stderr, "side %d's commander stopped at state %d\n", side, state);
            std::abort();
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrin_fuzz::registerAIVocabularyOnce();
    if (size > 8192) return 0;
    const size_t length = korrin_fuzz::takeAIScriptLines(data, size, MaxStrategyLines);
    if (qv::ai::StrategyManager::getInstance() != nullptr) qv::ai::StrategyManager::getInstance()->reset();
    ScoredStates states;
    Commanders commanders;
    {
        zarn::io::OldConsole console;
        console.setEchoErrors(false);
        std::istringstream lines(std::string(reinterpret_cast<const char*>(data), length));
        for (std::string line; std::getline(lines, line);) {
            if (line == "#score") {
                scoreEveryStrategy(states);
                continue;
            }
            if (commanderPass(line, commanders)) continue;
            std::string result;
            if (!setStateEntry(line, states))
                console.executeLine(line + "\n", result, false, false, false, false, false);
        }
    }
    scoreEveryStrategy(states);
    for (auto& commander : commanders) commander.reset();
    qv::ai::Module::kill();
    static_cast<std::ostringstream&>(zarn::channelStream()).str(std::string());
    zarn::Debug::flushPending();
    return 0;
}
