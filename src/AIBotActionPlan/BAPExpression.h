#pragma once
// An expression over plan variables: evaluating it computes its result into its result variable.
namespace vosk::qv::ai {

class BAPExpression {
public:
    BAPExpression() = default;
    BAPExpression(const BAPExpression&) = delete;
    BAPExpression& operator=(const BAPExpression&) = delete;
    virtual ~BAPExpression() = default;
    virtual void evaluate() = 0;
    virtual const void* getResultVariable() const = 0;
};

}  // namespace vosk::qv::ai
