/*
 * Creates a uniquely named directory under the system temporary folder on construction, and
 * removes it with all of its contents on destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace qx17::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx17-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace qx17::test
