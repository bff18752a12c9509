/*
 * Asks libuchardet for the charset of a byte string. A fresh detector is fed the whole text, told
 * the data has ended, and its answer copied out, and the unique_ptr frees it on every return.
 * Empty input, a feed error or an empty answer give nothing.
 */
#include "platform/text/text_detection.h"

#include <uchardet.h>

#include <memory>

namespace quorvel::platform {

std::optional<std::string> detectLegacyEncoding(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), text.data(), text.size()) != 0) {
        return std::nullopt;
    }
    uchardet_data_end(detector.get());
    const char* charset = uchardet_get_charset(detector.get());
    if (charset == nullptr || *charset == '\0') {
        return std::nullopt;
    }
    return std::string(charset);
}

} // namespace quorvel::platform
