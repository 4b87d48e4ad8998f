#pragma once
// The text layout of a font: a named style and the platform's handle of its font.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Style : public Object {
    MOSK_RUNTIME_CLASS(Style);

public:
    explicit Style(const char* name = nullptr, int fontHandle = 0);
    ~Style() override;
    const char* name() const override { return m_name; }
    bool setName(const char* name) override;
    bool onStream(System& system, Stream& stream) override;
    int fontHandle() const { return m_fontHandle; }

private:
    int m_fontHandle;
    char* m_name;
};

}  // namespace vosk::mosk
