/*
 * Routes allocation of the menu framework's objects and strings through the engine's global
 * allocator and supplies the text helpers built on it. Classes derived from Memory pick up its
 * operators new and delete, and strings made by the create and duplicate functions go back through
 * the matching delete function, which also nulls the caller's pointer. The copy and number-writing
 * functions do not check capacity, so the caller provides a large enough buffer.
 */
#include "menuframework/Memory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Engine/Core/GlobalAllocator.h"

namespace vosk::mosk {

void* Memory::operator new(size_t size) { return zarn::globalNew(size); }
void* Memory::operator new[](size_t size) { return zarn::globalNew(size); }
void Memory::operator delete(void* p) { zarn::globalDelete(p); }
void Memory::operator delete[](void* p) { zarn::globalDelete(p); }

void Memory::memoryCopy(void* to, const void* from, unsigned size) {
    // With size 0 the pointers are not touched, so they may be null.
    if (size != 0) std::memcpy(to, from, size);
}
void Memory::memoryMove(void* to, void* from, unsigned size) {
    if (size != 0) std::memmove(to, from, size);
}

// n counts characters including the ending zero; 0 still allocates one byte.
char* Memory::stringCreate(unsigned n) { return static_cast<char*>(zarn::globalNew(n == 0 ? 1 : n)); }
void Memory::stringDelete(char*& s) {
    if (s != nullptr) zarn::globalDelete(s);
    s = nullptr;
}
int Memory::stringLength(const char* s) { return static_cast<int>(std::strlen(s)); }
char* Memory::stringDuplicate(const char* s) {
    if (s == nullptr) return nullptr;
    const unsigned n = static_cast<unsigned>(std::strlen(s)) + 1;
    char* copy = stringCreate(n);
    std::memcpy(copy, s, n);
    return copy;
}
bool Memory::stringReplace(char*& s, const char* with) {
    // Copied before s is freed, so with may point into s itself.
    char* copy = stringDuplicate(with);
    stringDelete(s);
    s = copy;
    return true;
}
void Memory::stringCopy(char* to, const char* from) { std::strcpy(to, from); }
void Memory::stringConcatenate(char* to, const char* from) { std::strcat(to, from); }
// Keeps the low byte of each unit, so 0x0141 becomes 0x41.
void Memory::stringCopy(char* to, const char16_t* from) {
    while (*from != 0) *to++ = static_cast<char>(*from++ & 0xff);
    *to = 0;
}
// Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9 where
// char is signed.
void Memory::stringCopy(char16_t* to, const char* from) {
    while (*from != 0) *to++ = static_cast<char16_t>(static_cast<unsigned char>(*from++));
    *to = 0;
}
int Memory::stringCompare(const char* a, const char* b) { return std::strcmp(a, b); }
int Memory::stringCompareNcs(const char* a, const char* b) { return strcasecmp(a, b); }
const char* Memory::stringChar(const char* s, int c) { return std::strchr(s, c); }
const char* Memory::stringCharReverse(const char* s, int c) { return std::strrchr(s, c); }
// The replacement comes before the character sought. Returns the number of characters changed, 0
// for null.
int Memory::stringCharReplace(char* s, int with, int what) {
    if (s == nullptr) return 0;
    int replaced = 0;
    for (; *s != 0; ++s) {
        if (*s == static_cast<char>(what)) {
            *s = static_cast<char>(with);
            ++replaced;
        }
    }
    return replaced;
}

char16_t* Memory::wstringCreate(unsigned n) {
    return static_cast<char16_t*>(zarn::globalNew((n == 0 ? 1 : n) * sizeof(char16_t)));
}
void Memory::wstringDelete(char16_t*& s) {
    if (s != nullptr) zarn::globalDelete(s);
    s = nullptr;
}
int Memory::wstringLength(const char16_t* s) {
    if (s == nullptr) return 0;
    int n = 0;
    while (s[n] != 0) ++n;
    return n;
}
char16_t* Memory::wstringDuplicate(const char16_t* s) {
    const int n = wstringLength(s);
    // Null and empty texts both give null, whereas stringDuplicate returns an allocated copy of an
    // empty text.
    if (n == 0) return nullptr;
    char16_t* copy = wstringCreate(static_cast<unsigned>(n) + 1);
    std::memcpy(copy, s, (static_cast<size_t>(n) + 1) * sizeof(char16_t));
    return copy;
}

float Memory::stringToFloat(const char* s) {
    if (s == nullptr) return 0.0f;
    return std::strtof(s, nullptr);
}
float Memory::wstringToFloat(const char16_t* s) {
    char narrow[64];
    int i = 0;
    if (s != nullptr) {
        // Reads at most 63 units, leaving room for the ending zero; a null text gives 0.
        for (; i < 63 && s[i] != 0; ++i) narrow[i] = static_cast<char>(s[i] & 0xff);
    }
    narrow[i] = 0;
    return stringToFloat(narrow);
}

void Memory::floatToString(float v, int decimals, char* out) {
    // Tested first, because a NaN compares false with 0 and would reach the digit code.
    if (std::isnan(v)) {
        std::strcpy(out, "nan");
        return;
    }
    if (v < 0) {
        *out++ = '-';
        v = -v;
    }
    if (std::isinf(v)) {
        std::strcpy(out, "inf");
        return;
    }
    // Done in double, where every float's integer part and fraction are exact.
    const double whole = std::trunc(static_cast<double>(v));
    double fraction = static_cast<double>(v) - whole;
    out += std::sprintf(out, "%.0f", whole);
    if (decimals > 0) {
        *out++ = '.';
        // Takes one digit at a time off the front of the fraction: 2.75 with one decimal gives
        // 7.5, writes 7 and ends as 2.7.
        for (int i = 0; i < decimals; ++i) {
            fraction *= 10.0;
            const double digit = std::trunc(fraction);
            *out++ = static_cast<char>('0' + static_cast<int>(digit));
            fraction -= digit;
        }
    }
    *out = 0;
}

void Memory::intToString(int v, char* out) { std::sprintf(out, "%i", v); }

}  // namespace vosk::mosk
