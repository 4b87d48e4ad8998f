#pragma once
// The text forms of the AI's list arguments. An unsigned list is its numbers joined by one
// character each ("3/7/12"); a point list is its points, x "/" y, joined by one character each
// ("1.5/2,3/4"). The readers do not check the separators: any one character serves, and only a
// blank (or the end) ends the list. A number that cannot be read is taken as 0 and ends the list, so
// an empty text reads as one 0 (one point (0, 0)). The writers join with "/" (unsigned) and ","
// (points), with nothing after the last element; an empty list writes nothing.
#include <iosfwd>
#include <list>
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

std::istream& operator>>(std::istream& in, std::vector<unsigned>& values);
std::ostream& operator<<(std::ostream& out, const std::vector<unsigned>& values);

std::istream& operator>>(std::istream& in, std::list<zarn::Vec2>& points);
// Each coordinate as a double in the stream's current number format.
std::ostream& operator<<(std::ostream& out, const std::list<zarn::Vec2>& points);

}  // namespace vosk::qv::ai
