#pragma once
// The blend factors with which the menu's lists mix their text into the picture, and their names.
// 0 is no factor.
namespace vosk::mosk {

enum BlendFunc : int {
    BF_NONE = 0,
    BF_ZERO = 1,
    BF_ONE = 2,
    BF_SRC_COLOR = 3,
    BF_ONE_MINUS_SRC_COLOR = 4,
    BF_DST_COLOR = 5,
    BF_ONE_MINUS_DST_COLOR = 6,
    BF_SRC_ALPHA = 7,
    BF_ONE_MINUS_SRC_ALPHA = 8,
    BF_DST_ALPHA = 9,
    BF_ONE_MINUS_DST_ALPHA = 10,
    BF_SRC_ALPHA_SATURATE = 11,
};

// The names of the factors 1 to 11, in order.
inline constexpr const char* kBlendFuncNames[] = {"ZERO",
                                                  "ONE",
                                                  "SRC_COLOR",
                                                  "ONE_MINUS_SRC_COLOR",
                                                  "DST_COLOR",
                                                  "ONE_MINUS_DST_COLOR",
                                                  "SRC_ALPHA",
                                                  "ONE_MINUS_SRC_ALPHA",
                                                  "DST_ALPHA",
                                                  "ONE_MINUS_DST_ALPHA",
                                                  "SRC_ALPHA_SATURATE"};
inline constexpr int kBlendFuncCount = static_cast<int>(sizeof(kBlendFuncNames) / sizeof(kBlendFuncNames[0]));

}  // namespace vosk::mosk
