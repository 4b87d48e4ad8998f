#pragma once
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

// Keeps the bot's books on a target: type 0 adds the amount to the burst count of the bot's
// record of the object (nothing without a record). It ends at once with success.
class BAPANotifyBot final : public BAPStatement, public AIPooled<BAPANotifyBot, 10> {
public:
    enum Type { NTBurst = 0 };

    BAPANotifyBot(Type type, BAPVariable<int>* amount, BAPVariable<unsigned int>* handle)
        : mType(type), mAmount(amount), mHandle(handle) {}

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTNotifyBot; }
    bool hasDefault() const override { return true; }

    Type getType() const { return mType; }
    BAPVariable<int>* getAmount() const { return mAmount; }
    BAPVariable<unsigned int>* getHandle() const { return mHandle; }

private:
    Type mType;
    BAPVariable<int>* mAmount;
    BAPVariable<unsigned int>* mHandle;
};

}  // namespace vosk::qv::ai
