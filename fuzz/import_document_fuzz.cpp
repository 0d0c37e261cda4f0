// A configuration document from outside, as `qx17ctl import` reads it: any
// bytes are refused or read without a crash, within the size and depth
// limits; a document that is read writes back as a document that reads the
// same again.

#include "FuzzSupport.h"
#include "cli/DocumentInput.h"
#include "cli/ExportDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx17::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto document = parseDocument(text, DocumentLimits{std::size_t{1} << 20, 16});
    if (!document) {
        FUZZ_CHECK(!document.error().message.empty());
        return 0;
    }
    const ParsedDocument parsed = fromDocument(*document);
    FUZZ_CHECK(parsed.configuration.has_value() == parsed.errors.empty());
    if (!parsed.configuration) return 0;

    const Json written = toDocument(*parsed.configuration);
    auto reread = parseDocument(documentText(written), DocumentLimits{std::size_t{64} << 20, 16});
    FUZZ_CHECK(reread.ok());
    const ParsedDocument again = fromDocument(*reread);
    FUZZ_CHECK(again.configuration.has_value());
    FUZZ_CHECK(toDocument(*again.configuration) == written);
    return 0;
}
