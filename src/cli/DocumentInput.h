#pragma once
// Reading a JSON document from outside (qx17ctl import) without letting it
// cost more than a configuration ever needs: the file's size is checked
// before it is read, nesting depth and duplicate keys while it is parsed (a
// document nested too deeply is refused at the first level too many, before
// the rest is built), and running out of memory becomes a message instead of
// ending the process.

#include "cli/ExportDocument.h"
#include "common/Result.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace qx17::cli {

struct DocumentLimits {
    // A full configuration with twelve long macros stays far below this.
    std::size_t maxBytes = std::size_t{4} << 20;
    // Objects and lists inside each other; a configuration uses four levels.
    std::size_t maxDepth = 16;
};

// The document in `text`. BadFormat when it is no JSON, too large, nested too
// deeply or holds a key twice in one object; the message says where and goes
// after the document's name ("is nested more than 16 levels deep (at /a/0)").
Result<Json> parseDocument(std::string_view text, const DocumentLimits& limits = {});

// The same for a file; NotFound/Io/BadFormat as readWholeFile gives them.
Result<Json> readDocumentFile(const std::filesystem::path& path, const DocumentLimits& limits = {});

}  // namespace qx17::cli
