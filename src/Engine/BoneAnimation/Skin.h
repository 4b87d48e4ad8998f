#pragma once
// A skin: the vertices of a model with the bones that move each of them (up to four per vertex),
// loaded from a skin file. For now a skin only finds its file: its vertex weights stay empty until
// the skin file format is read here.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::anim {

using zarn::Vec3;

class Skin {
public:
    // One bone's pull on a vertex: the bone's number, its weight and the vertex's offset from it.
    struct Influence {
        uint16_t bone = 0;
        float weight = 0.0f;
        Vec3 offset{0.0f, 0.0f, 0.0f};
    };
    // A vertex of the skin and its influences.
    struct VerBlend {
        Vec3 position{0.0f, 0.0f, 0.0f};
        std::vector<Influence> influences;
    };

    // Reads the skin from `stream`, or, when that is null, from the file of that name through the
    // file manager; *ok (when given) tells whether it loaded. A skin loads when its file opens.
    Skin(const std::string& fileName, bool* ok, zarn::io::IStream* stream);

    const std::string& getFileName() const { return mFileName; }
    const std::vector<VerBlend>& getVerBlends() const { return mVerBlends; }

private:
    std::string mFileName;
    std::vector<VerBlend> mVerBlends;
};

}  // namespace vosk::anim
