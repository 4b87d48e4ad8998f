#pragma once
// A typed plan variable (bool, int, unsigned int, float, Vec3 or Weapon*): made by a plan generator
// with the bot's context and registered with it, read and written directly by the statements,
// conditions and expressions that hold it, and deleted only when the context is cleared. A weapon
// variable only refers to its weapon.
#include "AIBotActionPlan/BotScriptVariable.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPContext;

template <class T>
class BAPVariable final : public BotScriptVariable, public AIPooled<BAPVariable<T>, 64> {
public:
    BAPVariable(BAPContext* owner, T initial) : context(owner), value(initial) {}

    BAPContext* context;
    T value;
};

}  // namespace vosk::qv::ai
