#pragma once
// What the template-script fuzz targets share: running text as script lines on a console of its
// own, and saving every template of the manager as script lines.
#include <sstream>
#include <string>

#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "engine/console/OldConsole.h"

namespace template_script {

using namespace vosk::zarn;
using namespace vosk::zarn::world;

// Every template of the manager, in creation order, as script lines.
inline std::string saveAll() {
    std::string text;
    for (uint32_t id = 0;; ++id) {
        const IObjectTemplate* t = objectTemplateManager->getTemplate(id);
        if (t == nullptr) break;
        auto* stream = new io::MemStream();
        if (const_cast<ObjectTemplate*>(static_cast<const ObjectTemplate*>(t))->makeScript(static_cast<io::IMemStream*>(stream)))
            text.append(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
        stream->release();
    }
    return text;
}

inline void runLines(const std::string& text) {
    io::OldConsole console;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::string result;
        console.executeLine(line + "\n", result, true, true, true, false, false);
    }
}

}  // namespace template_script
