#pragma once
// Whole-file reads and atomic whole-file writes. A write goes to a temporary
// file in the same folder, is flushed to disk and then renamed over the
// target, so a crash or a full disk never leaves a half-written file.

#include "common/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qx17 {

using Bytes = std::vector<std::uint8_t>;

Result<Bytes> readWholeFile(const std::filesystem::path& path);
Result<void> writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size);

inline Result<void> writeFileAtomically(const std::filesystem::path& path, const Bytes& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}
inline Result<void> writeFileAtomically(const std::filesystem::path& path, const std::string& text) {
    return writeFileAtomically(path, text.data(), text.size());
}

// Removes the temporary files an interrupted write left in `folder` (names
// ending in ".tmp-" and six characters, as writeFileAtomically makes them).
// Run at start, before anything is saved there; errors are ignored.
void removeStaleTemporaryFiles(const std::filesystem::path& folder);

} // namespace qx17
