#pragma once
// Console types of the geometry base commands: unsigned numbers, unsigned vectors and the simple
// geometry type.
#include <cstdint>
#include <string>

#include "Engine/GeomBase/ITreeMesh.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

// One unsigned decimal number after leading blanks; none gives 0, too large the largest value.
template <>
struct ConsoleType<uint32_t> {
    static constexpr const char* name = "uint";
    static void parse(const std::string& text, uint32_t& value);
    static std::string format(uint32_t value) { return std::to_string(value); }
};

// Two or three unsigned numbers, each separated by any one character; missing ones are 0.
template <>
struct ConsoleType<geom::Tesselation> {
    static constexpr const char* name = "BaseVector2<uint>";
    static void parse(const std::string& text, geom::Tesselation& value);
    static std::string format(const geom::Tesselation& value);
};
template <>
struct ConsoleType<geom::BillboardResolution> {
    static constexpr const char* name = "BaseVector3<uint>";
    static void parse(const std::string& text, geom::BillboardResolution& value);
    static std::string format(const geom::BillboardResolution& value);
};

template <>
struct ConsoleType<geom::SimpleGeomType> {
    static constexpr const char* name = "SimpleGeomType";
    static void parse(const std::string& text, geom::SimpleGeomType& value) { value = geom::parseSimpleGeomType(text); }
    static std::string format(geom::SimpleGeomType value) { return geom::simpleGeomTypeName(value); }
};

}  // namespace vosk::zarn
