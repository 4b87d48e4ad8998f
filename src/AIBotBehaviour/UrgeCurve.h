#pragma once
// The urgency curves of the behaviours: a value goes in, the behaviour's base urgency comes out.
namespace vosk::qv::ai {

class UrgeCurve {
public:
    virtual ~UrgeCurve() = default;
    virtual float calculate(float x) = 0;
};

// value.
class UCConstant : public UrgeCurve {
public:
    explicit UCConstant(float value) : mValue(value) {}
    float calculate(float x) override;

private:
    float mValue;
};

// a·x + b, and 0 where that is negative.
class UCLinear : public UrgeCurve {
public:
    UCLinear(float a, float b) : mA(a), mB(b) {}
    float calculate(float x) override;

private:
    float mA;
    float mB;
};

// a / (c·x + b) + d, and 0 where that is negative.
class UCXInverse : public UrgeCurve {
public:
    UCXInverse(float a, float b, float c, float d) : mA(a), mB(b), mC(c), mD(d) {}
    float calculate(float x) override;

private:
    float mA;
    float mB;
    float mC;
    float mD;
};

}  // namespace vosk::qv::ai
