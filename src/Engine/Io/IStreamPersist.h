#pragma once
// Objects that read and write themselves as one block of a stream (the collision meshes in their
// mesh files, for example).
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class IStream;

inline constexpr uint32_t IID_IStreamPersist = 0x53CE75FE;

class IStreamPersist : public IPersist {
public:
    // False when the block is refused; what the object held before then stays as it was.
    virtual bool load(IStream* stream) = 0;
    virtual bool save(IStream* stream) = 0;
    virtual bool isDirty() = 0;

protected:
    ~IStreamPersist() = default;
};

}  // namespace vosk::zarn::io
