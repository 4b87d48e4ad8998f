#pragma once
// The allocator of every menu object and string, and the string helpers of the menu framework.
// Wide texts are zero-ended arrays of 16-bit units (char16_t).
#include <cstddef>

namespace vosk::mosk {

class Memory {
public:
    static void* operator new(size_t size);
    static void* operator new[](size_t size);
    static void operator delete(void* p);
    static void operator delete[](void* p);

    static void memoryCopy(void* to, const void* from, unsigned size);
    static void memoryMove(void* to, void* from, unsigned size);

    static char* stringCreate(unsigned n);
    static void stringDelete(char*& s);
    static int stringLength(const char* s);
    static char* stringDuplicate(const char* s);
    // Frees s and leaves a copy of with there (null for null); true.
    static bool stringReplace(char*& s, const char* with);
    static void stringCopy(char* to, const char* from);
    static void stringConcatenate(char* to, const char* from);
    static void stringCopy(char* to, const char16_t* from);
    static void stringCopy(char16_t* to, const char* from);
    static int stringCompare(const char* a, const char* b);
    static int stringCompareNcs(const char* a, const char* b);
    static const char* stringChar(const char* s, int c);
    static const char* stringCharReverse(const char* s, int c);
    static int stringCharReplace(char* s, int with, int what);

    static char16_t* wstringCreate(unsigned n);
    static void wstringDelete(char16_t*& s);
    static int wstringLength(const char16_t* s);
    static char16_t* wstringDuplicate(const char16_t* s);

    static float stringToFloat(const char* s);
    static float wstringToFloat(const char16_t* s);
    // Writes v with `decimals` digits after the point, truncated, never rounded. The integer part
    // of a value too large for an int is written with all its digits; an infinity is "inf" or
    // "-inf", NaN "nan". out needs room for the text (at most 40 + decimals characters).
    static void floatToString(float v, int decimals, char* out);
    static void intToString(int v, char* out);
};

}  // namespace vosk::mosk
