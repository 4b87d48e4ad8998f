#pragma once
// Keeps the bot's books on an object: ShotCount adds the amount variable's value to the shot
// count of the bot's record of the object the handle variable names (nothing when the bot has
// none). Any other type is reported. It ends at once with success. The variables belong to the
// bot's plan context.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPANotifyBot final : public BAPAction, public AIPooled<BAPANotifyBot, 10> {
public:
    enum Type : int { ShotCount = 0 };
    BAPANotifyBot(Type type, BAPVariable<int>* amount, BAPVariable<unsigned int>* object)
        : mType(type), mAmount(amount), mObject(object) {}
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTNotifyBot; }
    bool hasDefault() const override { return true; }
    Type getType() const { return mType; }
    BAPVariable<int>* getAmount() const { return mAmount; }
    BAPVariable<unsigned int>* getObject() const { return mObject; }

private:
    Type mType;
    BAPVariable<int>* mAmount;
    BAPVariable<unsigned int>* mObject;
};

}  // namespace vosk::qv::ai
