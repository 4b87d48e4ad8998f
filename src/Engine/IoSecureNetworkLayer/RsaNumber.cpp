#include "Engine/IoSecureNetworkLayer/RsaNumber.h"

#include <bit>

#include "Engine/Core/SamePathEveryInput.h"

namespace vosk::network::crypto {

using Digit = RsaNumber::Digit;
using Wide = std::uint64_t;

KORRIN_SAME_PATH_EVERY_INPUT
void RsaNumber::Wipe(Digit* a, unsigned digits) {
    volatile Digit* p = a;
    for (unsigned i = 0; i < digits; ++i) p[i] = 0;
}

KORRIN_SAME_PATH_EVERY_INPUT
void RsaNumber::Decode(Digit* a, unsigned digits, const unsigned char* b, unsigned length) {
    unsigned i = 0;
    int j = static_cast<int>(length) - 1;
    for (; i < digits && j >= 0; ++i) {
        Digit t = 0;
        for (unsigned u = 0; j >= 0 && u < DigitBitCount; --j, u += 8) t |= static_cast<Digit>(b[j]) << u;
        a[i] = t;
    }
    for (; i < digits; ++i) a[i] = 0;
}

KORRIN_SAME_PATH_EVERY_INPUT
void RsaNumber::Encode(unsigned char* a, unsigned length, const Digit* b, unsigned digits) {
    unsigned i = 0;
    int j = static_cast<int>(length) - 1;
    for (; i < digits && j >= 0; ++i) {
        const Digit t = b[i];
        for (unsigned u = 0; j >= 0 && u < DigitBitCount; --j, u += 8) a[j] = static_cast<unsigned char>(t >> u);
    }
    for (; j >= 0; --j) a[j] = 0;
}

KORRIN_SAME_PATH_EVERY_INPUT
void RsaNumber::Assign(Digit* a, const Digit* b, unsigned digits) {
    for (unsigned i = 0; i < digits; ++i) a[i] = b[i];
}

KORRIN_SAME_PATH_EVERY_INPUT
void RsaNumber::AssignZero(Digit* a, unsigned digits) {
    for (unsigned i = 0; i < digits; ++i) a[i] = 0;
}

void RsaNumber::AssignDigit(Digit* a, Digit value, unsigned digits) {
    if (!digits) return;
    AssignZero(a, digits);
    a[0] = value;
}

void RsaNumber::Assign2Exp(Digit* a, unsigned bit, unsigned digits) {
    AssignZero(a, digits);
    if (bit >= digits * DigitBitCount) return;
    a[bit / DigitBitCount] = static_cast<Digit>(1) << (bit % DigitBitCount);
}

KORRIN_SAME_PATH_EVERY_INPUT
Digit RsaNumber::Add(Digit* a, const Digit* b, const Digit* c, unsigned digits) {
    Wide carry = 0;
    for (unsigned i = 0; i < digits; ++i) {
        carry += static_cast<Wide>(b[i]) + c[i];
        a[i] = static_cast<Digit>(carry);
        carry >>= 32;
    }
    return static_cast<Digit>(carry);
}

KORRIN_SAME_PATH_EVERY_INPUT
Digit RsaNumber::Sub(Digit* a, const Digit* b, const Digit* c, unsigned digits) {
    Digit borrow = 0;
    for (unsigned i = 0; i < digits; ++i) {
        const Wide t = static_cast<Wide>(b[i]) - c[i] - borrow;
        a[i] = static_cast<Digit>(t);
        borrow = static_cast<Digit>((t >> 32) & 1);
    }
    return borrow;
}

void RsaNumber::Mult(Digit* a, const Digit* b, const Digit* c, unsigned digits) {
    Digit t[MaxProductDigits];
    AssignZero(t, 2 * digits);
    const unsigned bDigits = Digits(b, digits);
    const unsigned cDigits = Digits(c, digits);
    for (unsigned i = 0; i < bDigits; ++i) t[i + cDigits] += AddDigitMult(&t[i], &t[i], b[i], c, cDigits);
    Assign(a, t, 2 * digits);
    Wipe(t, 2 * digits);
}

KORRIN_SAME_PATH_EVERY_INPUT
Digit RsaNumber::LShift(Digit* a, const Digit* b, unsigned bits, unsigned digits) {
    if (bits >= DigitBitCount) return 0;
    if (bits == 0) {
        Assign(a, b, digits);
        return 0;
    }
    Digit carry = 0;
    for (unsigned i = 0; i < digits; ++i) {
        const Digit bi = b[i];
        a[i] = (bi << bits) | carry;
        carry = bi >> (DigitBitCount - bits);
    }
    return carry;
}

KORRIN_SAME_PATH_EVERY_INPUT
Digit RsaNumber::RShift(Digit* a, const Digit* b, unsigned bits, unsigned digits) {
    if (bits >= DigitBitCount) return 0;
    if (bits == 0) {
        Assign(a, b, digits);
        return 0;
    }
    Digit carry = 0;
    for (int i = static_cast<int>(digits) - 1; i >= 0; --i) {
        const Digit bi = b[i];
        a[i] = (bi >> bits) | carry;
        carry = bi << (DigitBitCount - bits);
    }
    return carry;
}

void RsaNumber::Div(Digit* a, Digit* b, const Digit* c, unsigned cDigits, const Digit* d, unsigned dDigits) {
    Digit cc[MaxProductDigits + 1], dd[MaxDigits];
    const unsigned ddDigits = Digits(d, dDigits);
    if (ddDigits == 0) return;  // division by zero: callers check before

    // The dividend's leading zero digits would only give zero quotient digits, each at the cost of a
    // pass over the divisor: the work starts at its top digit (a product of two numbers of n
    // digits, reduced by one of n, has n of its 2n digits in use, often fewer).
    const unsigned cUsed = Digits(c, cDigits);

    // Normalise: shift so that the divisor's top digit has its high bit set.
    const unsigned shift = DigitBitCount - DigitBits(d[ddDigits - 1]);
    const unsigned ccDigits = cUsed + 1 > ddDigits ? cUsed + 1 : ddDigits;
    AssignZero(cc, ccDigits);
    cc[cUsed] = LShift(cc, c, shift, cUsed);
    LShift(dd, d, shift, ddDigits);
    const Digit top = dd[ddDigits - 1];

    if (a) AssignZero(a, cDigits);
    for (int i = static_cast<int>(cUsed) - static_cast<int>(ddDigits); i >= 0; --i) {
        // Estimate the quotient digit from the top two digits of the remainder; it never overshoots.
        Digit ai;
        if (top == 0xFFFFFFFFu)
            ai = cc[i + ddDigits];
        else
            DigitDiv(&ai, &cc[i + ddDigits - 1], top + 1);
        cc[i + ddDigits] -= SubDigitMult(&cc[i], &cc[i], ai, dd, ddDigits);
        // Correct the estimate by subtracting the divisor while the remainder is still too large.
        while (cc[i + ddDigits] || Cmp(&cc[i], dd, ddDigits) >= 0) {
            ++ai;
            cc[i + ddDigits] -= Sub(&cc[i], &cc[i], dd, ddDigits);
        }
        if (a) a[i] = ai;
    }
    if (b) {
        AssignZero(b, dDigits);
        RShift(b, cc, shift, ddDigits);
    }
    Wipe(cc, ccDigits);
    Wipe(dd, ddDigits);
}

void RsaNumber::Mod(Digit* a, const Digit* b, unsigned bDigits, const Digit* c, unsigned cDigits) {
    Digit t[MaxProductDigits];
    Div(t, a, b, bDigits, c, cDigits);
    Wipe(t, bDigits);
}

void RsaNumber::ModMult(Digit* a, const Digit* b, const Digit* c, const Digit* d, unsigned digits) {
    Digit t[MaxProductDigits];
    Mult(t, b, c, digits);
    Mod(a, t, 2 * digits, d, digits);
    Wipe(t, 2 * digits);
}

void RsaNumber::ModExp(Digit* a, const Digit* b, const Digit* c, unsigned cDigits, const Digit* d, unsigned dDigits) {
    Digit power[3][MaxDigits], t[MaxDigits];
    // Base powers b, b^2, b^3 (mod d).
    Mod(power[0], b, dDigits, d, dDigits);
    ModMult(power[1], power[0], power[0], d, dDigits);
    ModMult(power[2], power[1], power[0], d, dDigits);

    AssignDigit(t, 1, dDigits);
    Mod(t, t, dDigits, d, dDigits);  // 1 mod 1 is 0
    cDigits = Digits(c, cDigits);
    for (int i = static_cast<int>(cDigits) - 1; i >= 0; --i) {
        Digit ci = c[i];
        unsigned ciBits = DigitBitCount;
        if (i == static_cast<int>(cDigits) - 1) {
            // Skip the leading zero pairs of the top digit.
            while (!(ci >> (DigitBitCount - 2))) {
                ci <<= 2;
                ciBits -= 2;
            }
        }
        for (unsigned j = 0; j < ciBits; j += 2, ci <<= 2) {
            ModMult(t, t, t, d, dDigits);
            ModMult(t, t, t, d, dDigits);
            const unsigned s = ci >> (DigitBitCount - 2);
            if (s) ModMult(t, t, power[s - 1], d, dDigits);
        }
    }
    Assign(a, t, dDigits);
    Wipe(power[0], 3 * MaxDigits);
    Wipe(t, MaxDigits);
}

void RsaNumber::ModInv(Digit* a, const Digit* b, const Digit* c, unsigned digits) {
    Digit q[MaxDigits], t1[MaxDigits], t3[MaxDigits], u1[MaxDigits], u3[MaxDigits], v1[MaxDigits], v3[MaxDigits],
        w[MaxProductDigits];
    // Extended Euclid keeping only the coefficient of b, with its sign alternating each step.
    AssignDigit(u1, 1, digits);
    AssignZero(v1, digits);
    Assign(u3, b, digits);
    Assign(v3, c, digits);
    bool negative = false;
    while (!Zero(v3, digits)) {
        Div(q, t3, u3, digits, v3, digits);
        Mult(w, q, v1, digits);
        Add(t1, u1, w, digits);
        Assign(u1, v1, digits);
        Assign(v1, t1, digits);
        Assign(u3, v3, digits);
        Assign(v3, t3, digits);
        negative = !negative;
    }
    if (negative)
        Sub(a, c, u1, digits);
    else
        Assign(a, u1, digits);
    Wipe(q, digits);
    Wipe(t1, digits);
    Wipe(t3, digits);
    Wipe(u1, digits);
    Wipe(u3, digits);
    Wipe(v1, digits);
    Wipe(v3, digits);
    Wipe(w, 2 * digits);
}

void RsaNumber::Gcd(Digit* a, const Digit* b, const Digit* c, unsigned digits) {
    Digit t[MaxDigits], u[MaxDigits], v[MaxDigits];
    Assign(u, b, digits);
    Assign(v, c, digits);
    while (!Zero(v, digits)) {
        Mod(t, u, digits, v, digits);
        Assign(u, v, digits);
        Assign(v, t, digits);
    }
    Assign(a, u, digits);
    Wipe(t, digits);
    Wipe(u, digits);
    Wipe(v, digits);
}

int RsaNumber::Cmp(const Digit* a, const Digit* b, unsigned digits) {
    for (int i = static_cast<int>(digits) - 1; i >= 0; --i) {
        if (a[i] > b[i]) return 1;
        if (a[i] < b[i]) return -1;
    }
    return 0;
}

bool RsaNumber::Zero(const Digit* a, unsigned digits) {
    for (unsigned i = 0; i < digits; ++i)
        if (a[i]) return false;
    return true;
}

KORRIN_SAME_PATH_EVERY_INPUT
unsigned RsaNumber::Digits(const Digit* a, unsigned digits) {
    int i = static_cast<int>(digits) - 1;
    while (i >= 0 && a[i] == 0) --i;
    return static_cast<unsigned>(i + 1);
}

unsigned RsaNumber::Bits(const Digit* a, unsigned digits) {
    const unsigned n = Digits(a, digits);
    if (n == 0) return 0;
    return (n - 1) * DigitBitCount + DigitBits(a[n - 1]);
}

KORRIN_SAME_PATH_EVERY_INPUT
Digit RsaNumber::AddDigitMult(Digit* a, const Digit* b, Digit c, const Digit* d, unsigned digits) {
    // b[i] + carry + c x d[i] never exceeds 2^64 - 1.
    Wide carry = 0;
    for (unsigned i = 0; i < digits; ++i) {
        const Wide t = static_cast<Wide>(c) * d[i] + b[i] + carry;
        a[i] = static_cast<Digit>(t);
        carry = t >> 32;
    }
    return static_cast<Digit>(carry);
}

KORRIN_SAME_PATH_EVERY_INPUT
Digit RsaNumber::SubDigitMult(Digit* a, const Digit* b, Digit c, const Digit* d, unsigned digits) {
    // c x d[i] + borrow never exceeds 2^64 - 2^32, so the next borrow always fits in a digit.
    Wide borrow = 0;
    for (unsigned i = 0; i < digits; ++i) {
        const Wide t = static_cast<Wide>(c) * d[i] + borrow;
        const Digit low = static_cast<Digit>(t);
        borrow = t >> 32;
        if (b[i] < low) ++borrow;
        a[i] = b[i] - low;
    }
    return static_cast<Digit>(borrow);
}

KORRIN_SAME_PATH_EVERY_INPUT
unsigned RsaNumber::DigitBits(Digit a) { return static_cast<unsigned>(std::bit_width(a)); }

void RsaNumber::DigitMult(Digit a[2], Digit b, Digit c) {
    const Wide t = static_cast<Wide>(b) * c;
    a[0] = static_cast<Digit>(t);
    a[1] = static_cast<Digit>(t >> 32);
}

void RsaNumber::DigitDiv(Digit* a, const Digit c[2], Digit d) {
    const Wide n = static_cast<Wide>(c[1]) << 32 | c[0];
    *a = static_cast<Digit>(n / d);
}

}  // namespace vosk::network::crypto
