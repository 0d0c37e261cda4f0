/*
 * Fills one "%d" placeholder by replacing text; a format without one comes back unchanged.
 */
#include "ui/FixedTexts.h"

namespace qx17 {

std::string formatErrorCode(std::string_view format, long code) {
    std::string message(format);
    const auto at = message.find("%d");
    if (at != std::string::npos) message.replace(at, 2, std::to_string(code));
    return message;
}

}  // namespace qx17
