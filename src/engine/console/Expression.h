#pragma once
// Conditions of one to three words and one-operator arithmetic for the console language.
#include <string>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {

// Evaluates a condition of one, two or three words (missing words are empty). On a syntax error
// or an unknown operator the result is false and `error` holds the message; otherwise `error` is
// left empty.
bool console_expr(const std::string& first, const std::string& second, const std::string& third, std::string& error);

// One arithmetic operator ("+"/"add", "-"/"sub", "*"/"mul", "/"/"div") applied to two values;
// any other operator word gives 0.
float console_mathExprF(float left, const std::string& op, float right);
// Integer arithmetic wraps on overflow and divides toward zero.
int console_mathExprI(int left, const std::string& op, int right);
// The same; a division by zero, or of the most negative value by -1, gives 0 and sets `error`
// (otherwise `error` is left empty).
int console_mathExprI(int left, const std::string& op, int right, std::string& error);

// Component-wise "+"/"add" and "-"/"sub"; any other operator word gives the zero vector.
Vec2 console_mathExprV2(const Vec2& left, const std::string& op, const Vec2& right);
Vec3 console_mathExprV3(const Vec3& left, const std::string& op, const Vec3& right);
Vec4 console_mathExprV4(const Vec4& left, const std::string& op, const Vec4& right);

}  // namespace vosk::zarn::io
