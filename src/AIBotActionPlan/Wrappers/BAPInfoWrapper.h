#pragma once
// A plan root that labels the plan it wraps (one statement) with what the plan is for: the kinds
// (getInfoType) fire 0, move to 1, idle 3, roam 4, scout 5, take cover 6 and change 7, each with
// its goal. The label changes nothing of the run: the wrapped statement runs through the bot's
// interpreter and its flags are the wrapper's. The concrete wrappers own the wrapped statement
// (each takes it when made and destroys it with itself), each from its own pool; the base alone
// owns nothing and answers the kind 8, which no plan carries (nothing makes one but the tests).
#include "AIBotActionPlan/PlanNodes.h"

namespace vosk::qv::ai {

class BAPInfoWrapper : public BAPDefaultStatement {
public:
    BAPInfoWrapper(BAPStatement* statement, int id) : BAPDefaultStatement(id), mStatement(statement) {}
    bool execute(Bot* bot, bool& success, bool& finished) override;
    unsigned long long getControls() const override { return mStatement != nullptr ? mStatement->getControls() : 0; }
    BAPStatementType getId() const override { return BAPSTInfoWrapper; }
    virtual int getInfoType() const { return 8; }
    BAPStatement* getStatement() const { return mStatement; }

protected:
    // The concrete wrappers' ownership of the wrapped statement.
    void takeStatement();
    void destroyStatement();

private:
    BAPStatement* mStatement;
};

}  // namespace vosk::qv::ai
