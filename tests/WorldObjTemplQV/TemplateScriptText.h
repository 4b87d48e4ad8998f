#pragma once
// The script form of a template as its makeScript writes it, "(false) " in front when it reported
// a failure.
#include <string>

#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"

namespace korrin_test {

inline std::string templateScriptOf(const std::string& name) {
    using namespace vosk::zarn;
    auto* t = const_cast<world::IObjectTemplate*>(world::objectTemplateManager->getTemplate(name));
    auto* stream = new io::MemStream();
    const bool written = static_cast<world::ObjectTemplate*>(t)->makeScript(static_cast<io::IMemStream*>(stream));
    std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return (written ? "" : "(false) ") + text;
}

}  // namespace korrin_test
