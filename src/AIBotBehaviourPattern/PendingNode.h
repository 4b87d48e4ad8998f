#pragma once
// Building a plan node by node: a node made but not yet handed to its parent is held, and goes
// with its holder unless it is handed over, so a plan whose building fails half-way leaves nothing
// behind. A node that cannot be allocated is reported as such.
#include <new>
#include <type_traits>
#include <utility>

#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Combiners/BAPCombiner.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BotScript.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai::plan_nodes {

// A statement or condition made for a plan but not yet handed to its parent; it goes with the
// holder unless it is handed over.
template <class Base>
class Pending {
public:
    explicit Pending(Base* script = nullptr) : mScript(script) {}
    ~Pending() {
        if (mScript != nullptr) mScript->destroyByOwner(nullptr);
    }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    Pending(Pending&& other) noexcept : mScript(std::exchange(other.mScript, nullptr)) {}
    Pending& operator=(Pending&& other) noexcept {
        if (this != &other) {
            if (mScript != nullptr) mScript->destroyByOwner(nullptr);
            mScript = std::exchange(other.mScript, nullptr);
        }
        return *this;
    }
    template <class T>
    T* as() const {
        return static_cast<T*>(mScript);
    }
    template <class T>
    T* release() {
        return static_cast<T*>(std::exchange(mScript, nullptr));
    }
    explicit operator bool() const { return mScript != nullptr; }

private:
    Base* mScript;
};
using PendingStatement = Pending<BotScript>;
using PendingCondition = Pending<BAPCondition>;

template <class T>
using PendingOf = Pending<std::conditional_t<std::is_base_of_v<BAPCondition, T>, BAPCondition, BotScript>>;

// A new node, or none with the failure reported.
template <class T, class... Args>
inline PendingOf<T> make(Args&&... args) {
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return PendingOf<T>(made);
}

// Adds the children to the combiner in order; false (the combiner and the children gone with
// their scopes) when any is missing.
template <class... Children>
bool fill(PendingStatement& combiner, Children&... children) {
    if (!combiner || !(... && static_cast<bool>(children))) return false;
    (combiner.as<BAPCombiner>()->addStatement(children.template release<BAPStatement>()), ...);
    return true;
}

// The input pressed at the first step and released at the next, under the mask.
inline PendingStatement pressOnce(zarn::io::PlayerInputMap input, unsigned long long mask, int id) {
    PendingCondition press = make<BAPConTrue>();
    PendingCondition never = make<BAPConFalse>();
    if (!press || !never) return PendingStatement();
    PendingStatement trigger = make<BAPATrigger>(input, press.as<BAPCondition>(), never.as<BAPCondition>(), mask, id);
    if (trigger) {
        press.release<BAPCondition>();
        never.release<BAPCondition>();
    }
    return trigger;
}

}  // namespace vosk::qv::ai::plan_nodes
