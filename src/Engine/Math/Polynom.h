#pragma once
// A polynomial with float coefficients, lowest order first: coefficient i multiplies x^i.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace vosk::zarn {

class Polynom {
public:
    Polynom() = default;  // no coefficients
    explicit Polynom(std::size_t count) : mCoeffs(count, 0.0f) {}
    Polynom(std::initializer_list<float> coeffs) : mCoeffs(coeffs) {}

    std::size_t size() const { return mCoeffs.size(); }
    float& operator[](std::size_t i) { return mCoeffs[i]; }
    float operator[](std::size_t i) const { return mCoeffs[i]; }
    const std::vector<float>& coefficients() const { return mCoeffs; }

    // The value at x by Horner's rule; no coefficients give 0.
    float evaluate(float x) const;

    // Adds b coefficient by coefficient, growing to b's length when b is longer.
    Polynom& operator+=(const Polynom& b);
    // Replaces this by the product with b: n + m - 1 coefficients (none when both are empty).
    Polynom& operator*=(const Polynom& b);
    Polynom operator*(const Polynom& b) const;

private:
    std::vector<float> mCoeffs;
};

}  // namespace vosk::zarn
