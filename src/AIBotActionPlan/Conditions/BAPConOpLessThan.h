#pragma once
// left < right over two plan variables, each computed first by its expression when it has one (a
// value that is not a number makes it false). It owns its expressions, never the variables.
#include <cmath>
#include <type_traits>

#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BAPExpression.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

template <class T>
class BAPConOpLessThan final : public BAPCondition, public AIPooled<BAPConOpLessThan<T>, 64> {
public:
    BAPConOpLessThan(BAPExpression* leftExpression, BAPVariable<T>* left, BAPExpression* rightExpression,
                     BAPVariable<T>* right)
        : mLeftExpression(leftExpression), mLeft(left), mRightExpression(rightExpression), mRight(right) {}
    ~BAPConOpLessThan() override {
        delete mLeftExpression;
        delete mRightExpression;
    }

    bool evaluate(Bot*) override {
        if (mLeftExpression != nullptr) mLeftExpression->evaluate();
        if (mRightExpression != nullptr) mRightExpression->evaluate();
        if (mLeft == nullptr || mRight == nullptr) return false;
        if constexpr (std::is_floating_point_v<T>)
            if (std::isnan(mLeft->value) || std::isnan(mRight->value)) return false;
        return mLeft->value < mRight->value;
    }
    int getConditionType() const override { return 40; }
    BAPVariable<T>* getLeft() const { return mLeft; }
    BAPVariable<T>* getRight() const { return mRight; }

private:
    BAPExpression* mLeftExpression;
    BAPVariable<T>* mLeft;
    BAPExpression* mRightExpression;
    BAPVariable<T>* mRight;
};

}  // namespace vosk::qv::ai
