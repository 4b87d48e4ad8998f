#pragma once
// The root of every plan, statement and condition: it records its owner (the bot, a behaviour or
// a plan generator, compared as plain pointers), and only its owner destroys it. A first owner, a
// change of owner and a destruction that do not match the recorded owner are reported and done
// all the same; destroying a plan deletes its whole tree.
#include <cstdint>

#include "AIUtils/MemoryPool.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

class BotScript {
public:
    BotScript() = default;
    virtual ~BotScript() = default;
    BotScript(const BotScript&) = delete;
    BotScript& operator=(const BotScript&) = delete;

    const void* getOwner() const { return mpOwner; }
    // Gives a plan without an owner its first owner.
    void setFirstOwner(const void* owner);
    // Hands the plan from its owner to a new one.
    void switchOwner(const void* oldOwner, const void* newOwner);
    // Destroys the plan on behalf of its owner.
    void destroy(const void* destroyer);

protected:
    const void* mpOwner = nullptr;
};

// A condition of a plan statement.
class BAPCondition : public BotScript {
public:
    virtual bool evaluate() = 0;
};

// Conditions that always hold and that never hold.
class BAPConTrue final : public BAPCondition {
public:
    bool evaluate() override { return true; }
    AI_POOLED_CLASS;
};

class BAPConFalse final : public BAPCondition {
public:
    bool evaluate() override { return false; }
    AI_POOLED_CLASS;
};

// Holds the input while its run condition holds and ends when its break condition holds. It owns
// both conditions.
class BAPATrigger final : public BotScript {
public:
    BAPATrigger(zarn::io::PlayerInputMap input, BAPCondition* runCondition, BAPCondition* breakCondition,
                unsigned long long controlledInputs, int last)
        : mInput(input), mRunCondition(runCondition), mBreakCondition(breakCondition),
          mControlledInputs(controlledInputs), mLast(last) {}
    ~BAPATrigger() override;

    zarn::io::PlayerInputMap getInput() const { return mInput; }
    BAPCondition* getRunCondition() const { return mRunCondition; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    unsigned long long getControlledInputs() const { return mControlledInputs; }
    int getLast() const { return mLast; }

    AI_POOLED_CLASS;

private:
    zarn::io::PlayerInputMap mInput;
    BAPCondition* mRunCondition;
    BAPCondition* mBreakCondition;
    unsigned long long mControlledInputs;
    int mLast;
};

// The plan variable context of one bot.
class BAPContext {
public:
    // Forgets every plan variable.
    void clear() {}
};

// A plan recorder; patterns and the interpreter record into it while it exists.
class BAPDebugger {};

}  // namespace vosk::qv::ai
