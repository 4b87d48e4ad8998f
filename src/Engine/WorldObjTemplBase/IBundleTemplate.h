#pragma once
// Bundle templates as their children see them: the ordered child records, each naming the
// template of one child and placing it relative to the bundle.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IBundleTemplate = 50021;

// A record index is in range when 0 <= index < getNoTemplates(); an index out of range changes
// nothing or gives the neutral answer named below.
class IBundleTemplate : public IBase {
public:
    // Appends a record naming the template (not looked up here) and makes it the active record.
    virtual void addTemplate(const std::string& name) = 0;
    // Later records move down by one, so their child ids change.
    virtual void removeTemplate(int index) = 0;
    virtual int getNoTemplates() const = 0;
    virtual void setTransformation(const Mat4& transformation, int index) = 0;
    // Empty for an index out of range.
    virtual std::string getTemplate(int index) const = 0;
    // Valid until the record changes; the identity for an index out of range.
    virtual const Mat4& getTransformation(int index) const = 0;

protected:
    ~IBundleTemplate() = default;
};

}  // namespace vosk::zarn::world
