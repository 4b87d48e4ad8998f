#pragma once
// What the gunner's and the driver's firing plans share: the drive of a ground vehicle towards a
// target it is to fire at (along a searched path to within reach of the target while the vehicle
// may stand at the target's place, searched again once the target has moved on 10 units; else to
// the first place it may stand on the line from the target back to the vehicle), and how their
// nodes and variables are made.
#include <new>
#include <utility>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPStatement;
class Information;

struct GroundApproach {
    unsigned int target = 0;
    Information* equipment = nullptr;
    Information* targetInfo = nullptr;
    float distance = 0.0f;  // from the vehicle to the target
    float minRange = 0.0f;  // the chosen weapon's
    float maxRange = 0.0f;
    unsigned long long driveControls = 0;
    int id = 0;
};

// The drive; null (reported) when it cannot be made.
BAPStatement* moveTowardsTarget(Bot* bot, const GroundApproach& approach);
// min(0.75 x distance, 0.95 x maximum range): how near the drive comes to a target whose place
// the vehicle may stand on.
float approachStopDistance(float distance, float maxRange);

// A plan node from its pool; a failed allocation is reported and the plan is built on without it.
template <class T, class... Args>
T* groundFireNode(Args&&... args) {
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

// A plan variable made in the bot's plan context and listed there.
template <class T>
BAPVariable<T>* groundFireVariable(Bot* bot, T value) {
    BAPContext* context = bot->getScriptContext();
    auto* variable = groundFireNode<BAPVariable<T>>(context, value);
    if (variable != nullptr && context != nullptr) context->addVariable(variable);
    return variable;
}

}  // namespace vosk::qv::ai
