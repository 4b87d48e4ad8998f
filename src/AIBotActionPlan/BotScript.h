#pragma once
// The root of every plan, statement and condition: it records its owner (the bot, a behaviour or
// a plan generator, compared as plain pointers), and only its owner destroys it. A first owner, a
// change of owner and a destruction that do not match the recorded owner are reported and done
// all the same; destroying a plan deletes its whole tree.
#include <cstdint>

#include "AIPlanInterpreter/BAPStatementType.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

class BotScript {
public:
    BotScript() = default;
    virtual ~BotScript() = default;
    BotScript(const BotScript&) = delete;
    BotScript& operator=(const BotScript&) = delete;

    // The kind of statement the plan's root is; a root that is no statement has none
    // (kBAPStatementTypeCount), so no interpreter entry runs it.
    virtual BAPStatementType getId() const { return static_cast<BAPStatementType>(kBAPStatementTypeCount); }
    // The inputs the statement drives, one bit per input.
    virtual unsigned long long getControls() const { return 0; }
    // The id of the plan generator that built the node; -1 for nodes no generator stamps
    // (conditions, bare roots).
    virtual int getCreatorId() const { return -1; }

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

// A statement or flow node of a plan: it keeps the id of the plan generator that built it.
class BAPStatement : public BotScript {
public:
    explicit BAPStatement(int creatorId) : mCreatorId(creatorId) {}
    int getCreatorId() const override { return mCreatorId; }

private:
    int mCreatorId;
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

// Presses its input for one step as soon as its run condition holds, then releases it and ends; its
// break condition ends it at once. It owns both conditions.
class BAPATrigger final : public BAPStatement {
public:
    BAPATrigger(zarn::io::PlayerInputMap input, BAPCondition* runCondition, BAPCondition* breakCondition,
                unsigned long long controlledInputs, int last)
        : BAPStatement(last), mInput(input), mRunCondition(runCondition), mBreakCondition(breakCondition),
          mControlledInputs(controlledInputs) {}
    ~BAPATrigger() override;

    BAPStatementType getId() const override { return BAPSTTrigger; }
    unsigned long long getControls() const override { return mControlledInputs; }
    zarn::io::PlayerInputMap getInput() const { return mInput; }
    BAPCondition* getRunCondition() const { return mRunCondition; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    unsigned long long getControlledInputs() const { return mControlledInputs; }
    int getLast() const { return getCreatorId(); }
    // Whether the input has been pressed and not yet released.
    bool isTriggered() const { return mTriggered; }
    void setTriggered(bool on) { mTriggered = on; }

    AI_POOLED_CLASS;

private:
    zarn::io::PlayerInputMap mInput;
    BAPCondition* mRunCondition;
    BAPCondition* mBreakCondition;
    unsigned long long mControlledInputs;
    bool mTriggered = false;
};

// Releases inputs: either one given input, or the groups move, look and trigger of the bot's
// vehicle kind.
class BAPAResetControls final : public BAPStatement {
public:
    BAPAResetControls(bool resetMove, bool resetLook, bool resetTrigger, int creatorId)
        : BAPStatement(creatorId), mResetMove(resetMove), mResetLook(resetLook), mResetTrigger(resetTrigger) {}
    // An input outside the record's range leaves the mask empty, which is reported.
    BAPAResetControls(zarn::io::PlayerInputMap input, int creatorId);

    BAPStatementType getId() const override { return BAPSTResetControls; }
    unsigned long long getControls() const override { return mControls; }
    bool hasSingleInput() const { return mSingle; }
    zarn::io::PlayerInputMap getInput() const { return mInput; }
    bool resetMove() const { return mResetMove; }
    bool resetLook() const { return mResetLook; }
    bool resetTrigger() const { return mResetTrigger; }

    AI_POOLED_CLASS;

private:
    bool mResetMove = false;
    bool mResetLook = false;
    bool mResetTrigger = false;
    bool mSingle = false;
    zarn::io::PlayerInputMap mInput = zarn::io::PlayerInputMap(0);
    unsigned long long mControls = 0;
};

// The plan variable context of one bot.
class BAPContext {
public:
    // Forgets every plan variable.
    void clear() {}
};

// A plan recorder; patterns and the interpreter record into it while it exists.
class BAPDebugger {
public:
    // Forgets what was recorded.
    void clear() {}
};

}  // namespace vosk::qv::ai
