/*
 * Checks an address part by part and rebuilds it from the parsed numbers, so a part "007" comes
 * out as "7".
 */
#include "REZudizUruruz/BanAddress.h"

namespace vosk::qv {

std::string bannableHost(const std::string& text) {
    std::string host = text;
    if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
        const std::string port = text.substr(colon + 1);
        // The length limit keeps stoi from overflowing: five digits reach 99999 at most, which the
        // range test then refuses.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(port) > 65535)
            return std::string();
        host = text.substr(0, colon);
    }
    std::string written;
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        // The last part takes the rest of the text, so a fifth number leaves a dot in it and fails
        // the digit test.
        const size_t end = part < 3 ? host.find('.', at) : host.size();
        if (end == std::string::npos) return std::string();
        const std::string number = host.substr(at, end - at);
        if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(number) > 255)
            return std::string();
        written += (part > 0 ? "." : "") + std::to_string(std::stoi(number));
        at = end + 1;
    }
    return written;
}

}  // namespace vosk::qv
