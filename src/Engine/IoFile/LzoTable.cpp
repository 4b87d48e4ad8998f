/*
 * Maps a row number to an LZO compressor, its matching decompressor and the work memory the
 * compressor needs, and starts the library once per process. The table is constant and looked up
 * by position, so the row number alone ties a compressor to the decompressor that can read its
 * output. Rows of one family, such as LZO1B-1 to LZO1B-999, differ in how they compress but share
 * one decompressor. The lookup does not start the library, so initLzo has to have returned true
 * before a function from the table is used.
 */
#include "Engine/IoFile/LzoTable.h"

#include <lzo/lzo1.h>
#include <lzo/lzo1a.h>
#include <lzo/lzo1b.h>
#include <lzo/lzo1c.h>
#include <lzo/lzo1f.h>
#include <lzo/lzo1x.h>
#include <lzo/lzo1y.h>
#include <lzo/lzo1z.h>
#include <lzo/lzo2a.h>

#include <mutex>

#include "Engine/Core/Debug.h"

namespace vosk::zarn::io {

namespace {

// lzo_uint is unsigned long on this platform; the casts only adapt the pointer types.
static_assert(sizeof(lzo_uint) == sizeof(unsigned long));
// The cast accepts a function of any signature, so the compiler will not notice a wrong function
// in a row. Check by hand that a new entry takes source, source length, destination, destination
// length pointer and work memory, in that order.
#define KORRIN_LZO(fn) reinterpret_cast<LzoFunc>(&fn)

// Where the library has a checked ("safe") decompressor it is used: archives are outside
// input. The i386 assembly decompressors of the LZO1X rows do not exist here; the checked C
// decompressor gives the same output. LZO1 and LZO1A have no checked form.
const LzoAlgorithmInfo kTable[kLzoAlgorithmCount] = {
    {"LZO1", KORRIN_LZO(lzo1_compress), KORRIN_LZO(lzo1_decompress), LZO1_MEM_COMPRESS},
    {"LZO1-99", KORRIN_LZO(lzo1_99_compress), KORRIN_LZO(lzo1_decompress), LZO1_99_MEM_COMPRESS},
    {"LZO1A", KORRIN_LZO(lzo1a_compress), KORRIN_LZO(lzo1a_decompress), LZO1A_MEM_COMPRESS},
    {"LZO1A-99", KORRIN_LZO(lzo1a_99_compress), KORRIN_LZO(lzo1a_decompress), LZO1A_99_MEM_COMPRESS},
    {"LZO1B-1", KORRIN_LZO(lzo1b_1_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-2", KORRIN_LZO(lzo1b_2_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-3", KORRIN_LZO(lzo1b_3_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-4", KORRIN_LZO(lzo1b_4_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-5", KORRIN_LZO(lzo1b_5_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-6", KORRIN_LZO(lzo1b_6_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-7", KORRIN_LZO(lzo1b_7_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-8", KORRIN_LZO(lzo1b_8_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-9", KORRIN_LZO(lzo1b_9_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_MEM_COMPRESS},
    {"LZO1B-99", KORRIN_LZO(lzo1b_99_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_99_MEM_COMPRESS},
    {"LZO1B-999", KORRIN_LZO(lzo1b_999_compress), KORRIN_LZO(lzo1b_decompress_safe), LZO1B_999_MEM_COMPRESS},
    {"LZO1C-1", KORRIN_LZO(lzo1c_1_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-2", KORRIN_LZO(lzo1c_2_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-3", KORRIN_LZO(lzo1c_3_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-4", KORRIN_LZO(lzo1c_4_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-5", KORRIN_LZO(lzo1c_5_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-6", KORRIN_LZO(lzo1c_6_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-7", KORRIN_LZO(lzo1c_7_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-8", KORRIN_LZO(lzo1c_8_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-9", KORRIN_LZO(lzo1c_9_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_MEM_COMPRESS},
    {"LZO1C-99", KORRIN_LZO(lzo1c_99_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_99_MEM_COMPRESS},
    {"LZO1C-999", KORRIN_LZO(lzo1c_999_compress), KORRIN_LZO(lzo1c_decompress_safe), LZO1C_999_MEM_COMPRESS},
    {"LZO1F-1", KORRIN_LZO(lzo1f_1_compress), KORRIN_LZO(lzo1f_decompress_safe), LZO1F_MEM_COMPRESS},
    {"LZO1F-999", KORRIN_LZO(lzo1f_999_compress), KORRIN_LZO(lzo1f_decompress_safe), LZO1F_999_MEM_COMPRESS},
    {"LZO1X-1", KORRIN_LZO(lzo1x_1_compress), KORRIN_LZO(lzo1x_decompress_safe), LZO1X_1_MEM_COMPRESS},
    {"LZO1X-1-11", KORRIN_LZO(lzo1x_1_11_compress), KORRIN_LZO(lzo1x_decompress_safe), LZO1X_1_11_MEM_COMPRESS},
    {"LZO1X-1-12", KORRIN_LZO(lzo1x_1_12_compress), KORRIN_LZO(lzo1x_decompress_safe), LZO1X_1_12_MEM_COMPRESS},
    {"LZO1X-1-15", KORRIN_LZO(lzo1x_1_15_compress), KORRIN_LZO(lzo1x_decompress_safe), LZO1X_1_15_MEM_COMPRESS},
    {"LZO1X-999", KORRIN_LZO(lzo1x_999_compress), KORRIN_LZO(lzo1x_decompress_safe), LZO1X_999_MEM_COMPRESS},
    {"LZO1Y-1", KORRIN_LZO(lzo1y_1_compress), KORRIN_LZO(lzo1y_decompress_safe), LZO1Y_MEM_COMPRESS},
    {"LZO1Y-999", KORRIN_LZO(lzo1y_999_compress), KORRIN_LZO(lzo1y_decompress_safe), LZO1Y_999_MEM_COMPRESS},
    {"LZO1Z-999", KORRIN_LZO(lzo1z_999_compress), KORRIN_LZO(lzo1z_decompress_safe), LZO1Z_999_MEM_COMPRESS},
    {"LZO2A-999", KORRIN_LZO(lzo2a_999_compress), KORRIN_LZO(lzo2a_decompress_safe), LZO2A_999_MEM_COMPRESS},
};
#undef KORRIN_LZO

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run and must not
// be freed.
const LzoAlgorithmInfo& lzoAlgorithm(int row) {
    // A row outside 0 to 36 falls back to row 32 instead of failing: -1 and 37 both give
    // LZO1X-999, while 36 is still the real last row, LZO2A-999. Rows count by position, so a row
    // inserted above LZO1X-999 would shift it away from kLzoAlgorithmInUse.
    if (row < 0 || row >= kLzoAlgorithmCount) row = kLzoAlgorithmInUse;
    return kTable[row];
}

// Threads that arrive during the first call wait in call_once until it has finished, so `ok` is
// already set when they read it and needs no lock of its own.
bool initLzo() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // lzo_init compares the type sizes this code was compiled with against those of the
        // library, so a failure here points to a mismatched build rather than to bad archive data.
        ok = lzo_init() == LZO_E_OK;
        // Being inside the once block, the message appears at most one time, however many archives
        // ask.
        if (!ok) streamError() << "LZO library could not be initialised";
    });
    // A failed start is remembered too: later calls return false without trying again.
    return ok;
}

}  // namespace vosk::zarn::io
