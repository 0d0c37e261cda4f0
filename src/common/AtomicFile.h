#pragma once
// Whole-file reads and atomic whole-file writes. A write goes to a temporary
// file in the same folder, is flushed to disk and then renamed over the
// target, so a crash or a full disk never leaves a half-written file.
//
// Reads never block and never run away: only regular files are read (a FIFO,
// a device or a folder is refused at once) and only up to a size limit that
// no file of ours comes near.

#include "common/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qx17 {

using Bytes = std::vector<std::uint8_t>;

// Far above any settings, label, macro or skin file (the largest real ones
// hold a few hundred kilobytes).
inline constexpr std::size_t kMaxReadSize = std::size_t{64} << 20;

// The whole file. NotFound when it is missing; BadFormat when it is not a
// regular file or is larger than maxSize; Io on other failures.
Result<Bytes> readWholeFile(const std::filesystem::path& path, std::size_t maxSize = kMaxReadSize);

// Replaces the file with the bytes. A symbolic link is followed: the real
// file is replaced in its own folder and the link stays. The new file keeps
// the old one's owner (where allowed) and permissions, except that it is
// never writable by everyone; something other than a regular file is never
// replaced. Stale temporary files of that one file are removed first.
Result<void> writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size);

// Removes this program's temporary files (see FileCommit.h) that saves killed
// before their rename left in the folder: regular files of this user that no
// save holds; no other file is looked at. Returns how many were removed.
// Called at start for the settings folder.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder);

inline Result<void> writeFileAtomically(const std::filesystem::path& path, const Bytes& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}
inline Result<void> writeFileAtomically(const std::filesystem::path& path, const std::string& text) {
    return writeFileAtomically(path, text.data(), text.size());
}

}  // namespace qx17
