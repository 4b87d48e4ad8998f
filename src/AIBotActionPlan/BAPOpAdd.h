#pragma once
// result = second + first. The result may be one of the operands, which makes it an increment.
// It holds the variables and owns none of them.
#include "AIBotActionPlan/BAPExpression.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

template <class T>
class BAPOpAdd final : public BAPExpression, public AIPooled<BAPOpAdd<T>, 64> {
public:
    BAPOpAdd(BAPVariable<T>* result, BAPVariable<T>* first, BAPVariable<T>* second)
        : mResult(result), mFirst(first), mSecond(second) {}
    void evaluate() override {
        if (mResult != nullptr && mFirst != nullptr && mSecond != nullptr)
            mResult->value = mSecond->value + mFirst->value;
    }
    const void* getResultVariable() const override { return mResult; }

private:
    BAPVariable<T>* mResult;
    BAPVariable<T>* mFirst;
    BAPVariable<T>* mSecond;
};

}  // namespace vosk::qv::ai
