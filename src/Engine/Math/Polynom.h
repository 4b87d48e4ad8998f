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

    // The real roots for degrees 0 to 3 (trailing zero coefficients lower the degree): none for a
    // constant, a double root of a quadratic once, a cubic with three real roots all three, even
    // when they coincide. A higher degree throws the text "Polynom::findRoots() unhandled polynom
    // degree".
    std::vector<float> findRoots() const;

private:
    std::vector<float> mCoeffs;
};

Polynom operator*(float k, const Polynom& p);

}  // namespace vosk::zarn
