#pragma once
// The map grid's coordinate of a world position: the column letter ("A" to "H"), the row number
// ("1" to "8") and both together ("C4"). A part the position lies beyond is empty.
#include <string>

namespace vosk::qv {

struct MapCoordinate {
    std::string letter;
    std::string number;
    std::string full;
};

}  // namespace vosk::qv
