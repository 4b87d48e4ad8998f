/*
 * Does arithmetic on polynomials whose coefficient index is the power of x, and finds their real
 * roots up to degree three. The cubic case uses the file's own sums and products to shift the
 * variable, then solves the reduced equation by cube roots. Arithmetic never trims zero leading
 * coefficients, so the root finder skips them itself.
 */
#include "Engine/Math/Polynom.h"

#include <cmath>
#include <complex>

namespace vosk::zarn {

float Polynom::evaluate(float x) const {
    const std::size_t n = mCoeffs.size();
    if (n == 0) return 0.0f;
    float r = mCoeffs[n - 1];
    // Horner's scheme: {1, 2, 3} at x = 2 runs 3, 8, 17. The test comes before the decrement, so
    // the unsigned index ends after 0.
    for (std::size_t i = n - 1; i-- > 0;) r = r * x + mCoeffs[i];
    return r;
}

Polynom& Polynom::operator+=(const Polynom& b) {
    const std::size_t n = mCoeffs.size();
    const std::size_t m = b.mCoeffs.size();
    if (n < m) mCoeffs.resize(m, 0.0f);
    for (std::size_t i = 0; i < m; ++i) mCoeffs[i] = i < n ? mCoeffs[i] + b.mCoeffs[i] : b.mCoeffs[i];
    return *this;
}

Polynom& Polynom::operator*=(const Polynom& b) {
    const std::size_t n = mCoeffs.size();
    const std::size_t m = b.mCoeffs.size();
    // The guard keeps 0 - 1 from wrapping when both are empty. A separate result lets b be this
    // same object; {1, 2} times {3, 4} gives {3, 10, 8}.
    std::vector<float> product(n + m == 0 ? 0 : n + m - 1, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j) product[i + j] += mCoeffs[i] * b.mCoeffs[j];
    mCoeffs.swap(product);
    return *this;
}

Polynom Polynom::operator*(const Polynom& b) const {
    Polynom r(*this);
    r *= b;
    return r;
}

Polynom operator*(float k, const Polynom& p) {
    Polynom r(p);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] *= k;
    return r;
}

namespace {

constexpr float kThird = 0.33333334f;

// The real cube root, taken as a power of the magnitude.
float realCubeRoot(float x) { return x < 0.0f ? -std::pow(-x, kThird) : std::pow(x, kThird); }

// A cube root of a complex number: the principal power, taken of the negated number when its real
// part is negative and negated back.
std::complex<float> complexCubeRoot(std::complex<float> z) {
    // The principal cube root of -8 is complex, about 1 + 1.73i; negating before and after gives
    // the real -2 instead.
    return z.real() < 0.0f ? -std::pow(-z, kThird) : std::pow(z, kThird);
}

}  // namespace

std::vector<float> Polynom::findRoots() const {
    std::vector<float> roots;
    if (mCoeffs.empty()) return roots;
    // Zero leading coefficients would become divisors below, so the degree drops past them: {-6,
    // 3, 0} is solved as linear, with root 2. A constant, even zero, yields no roots.
    std::size_t degree = mCoeffs.size() - 1;
    while (degree > 0 && mCoeffs[degree] == 0.0f) --degree;
    const std::vector<float>& c = mCoeffs;
    switch (degree) {
        case 0: break;
        case 1: roots.push_back(-c[0] / c[1]); break;
        case 2: {
            const float disc = c[1] * c[1] - 4.0f * c[2] * c[0];
            // Written negated so that a NaN discriminant also yields no roots.
            if (!(disc >= 0.0f)) break;
            // A nearly zero discriminant counts as a double root and is reported once.
            if (disc < 1e-5f) {
                roots.push_back(-c[1] / (2.0f * c[2]));
            } else {
                const float root = std::sqrt(disc);
                roots.push_back((-c[1] - root) / (2.0f * c[2]));
                roots.push_back((-c[1] + root) / (2.0f * c[2]));
            }
            break;
        }
        case 3: {
            // x = y - c2 / (3 c3) leaves y^3 + q1 y + q0 (the square term vanishes).
            const float shift = -c[2] / (3.0f * c[3]);
            const Polynom s{shift, 1.0f};
            // q grows with each added term and has four coefficients after the cubic one, so q[3]
            // exists and equals c[3].
            Polynom q{c[0]};
            q += c[1] * s;
            const Polynom s2 = s * s;
            q += c[2] * s2;
            q += c[3] * (s2 * s);
            const float q1 = q[1] / q[3];
            const float q0 = q[0] / q[3];
            const float p = q1 / 3.0f;
            // The sign of d decides the case. For x^3 - 8, d is 16 and the single real root is 2 +
            // 0.
            const float d = (q0 * 0.5f) * (q0 * 0.5f) + p * p * p;
            if (d > 1e-10f) {
                const float root = std::sqrt(d);
                const float y = realCubeRoot(-q0 * 0.5f + root) + realCubeRoot(-q0 * 0.5f - root);
                roots.push_back(y + shift);
            } else {
                // With d negative the two cube roots are conjugates, so their sum is real. For x^3
                // - 6x^2 + 11x - 6 the shift is 2 and d about -0.037, giving 3, 2, 1 in that
                // order. Three values are pushed even when roots coincide.
                const std::complex<float> r = std::sqrt(std::complex<float>(d, 0.0f));
                const std::complex<float> u = complexCubeRoot(-q0 * 0.5f + r);
                const std::complex<float> v = complexCubeRoot(-q0 * 0.5f - r);
                const std::complex<float> sum = u + v;
                const std::complex<float> h = (u - v) * 0.5f * std::complex<float>(0.0f, 1.7320508f);
                roots.push_back(sum.real() + shift);
                roots.push_back((-sum * 0.5f - h).real() + shift);
                roots.push_back((-sum * 0.5f + h).real() + shift);
            }
            break;
        }
        // Throws a string literal, so a handler must catch const char*; std::exception does not
        // match.
        default: throw "Polynom::findRoots() unhandled polynom degree";
    }
    return roots;
}

}  // namespace vosk::zarn
