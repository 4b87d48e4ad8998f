#pragma once
// The text forms of the AI's list arguments. An unsigned list is its numbers joined by one
// character each ("3/7/12"); a point list is its points, x "/" y, joined by one character each
// ("1.5/2,3/4"). The readers do not check the separators: any one character serves, and only a
// blank (or the end) ends the list. A number that cannot be read is taken as 0 and ends the list, so
// an empty text reads as one 0 (one point (0, 0)). The writers join with "/" (unsigned) and ","
// (points), with nothing after the last element; an empty list writes nothing.
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

std::istream& operator>>(std::istream& in, std::vector<unsigned>& values);
std::ostream& operator<<(std::ostream& out, const std::vector<unsigned>& values);

std::istream& operator>>(std::istream& in, std::list<zarn::Vec2>& points);
// Each coordinate as a double in the stream's current number format.
std::ostream& operator<<(std::ostream& out, const std::list<zarn::Vec2>& points);

// The most elements a command's list argument may hold.
inline constexpr size_t kMaxListArgElements = 1024;

// A command's list argument: the list the stream operator reads from the text, and whether the
// text is a sound list. It is not when an element is missing or its number cannot be read (an
// empty text, "3/x", "3/"), when an unsigned number carries a sign or does not fit in 32 bits, when
// a coordinate is no finite float, or when the list would hold more than kMaxListArgElements (the
// list then stops there).
bool readListArg(const std::string& text, std::vector<unsigned>& values);
bool readListArg(const std::string& text, std::list<zarn::Vec2>& points);

}  // namespace vosk::qv::ai
