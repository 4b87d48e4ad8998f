#include "Engine/Math/Polynom.h"

namespace vosk::zarn {

float Polynom::evaluate(float x) const
{
    const std::size_t n = mCoeffs.size();
    if (n == 0) return 0.0f;
    float r = mCoeffs[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) r = r * x + mCoeffs[i];
    return r;
}

Polynom& Polynom::operator+=(const Polynom& b)
{
    const std::size_t n = mCoeffs.size();
    const std::size_t m = b.mCoeffs.size();
    if (n < m) mCoeffs.resize(m, 0.0f);
    for (std::size_t i = 0; i < m; ++i) mCoeffs[i] = i < n ? mCoeffs[i] + b.mCoeffs[i] : b.mCoeffs[i];
    return *this;
}

Polynom& Polynom::operator*=(const Polynom& b)
{
    const std::size_t n = mCoeffs.size();
    const std::size_t m = b.mCoeffs.size();
    std::vector<float> product(n + m == 0 ? 0 : n + m - 1, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j) product[i + j] += mCoeffs[i] * b.mCoeffs[j];
    mCoeffs.swap(product);
    return *this;
}

Polynom Polynom::operator*(const Polynom& b) const
{
    Polynom r(*this);
    r *= b;
    return r;
}

}  // namespace vosk::zarn
