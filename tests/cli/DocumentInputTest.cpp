#include <gtest/gtest.h>

#include <fstream>

#include "CtlRun.h"
#include "cli/DocumentInput.h"
#include "support/TempDir.h"

namespace qx17::cli {
namespace {

// A document from outside is refused for its size before it is parsed, for
// its depth at the first level too many, and for a key given twice (which
// the parser would otherwise settle silently by keeping one of the values).
TEST(DocumentInput, RefusesWhatNoConfigurationNeedsAndSaysWhere) {
    const DocumentLimits limits{1000, 4};
    const struct {
        const char* what;
        std::string text;
        std::string said;  // empty: accepted
    } cases[] = {
        {"four levels", R"({"a": [[{"b": 1}]]})", ""},
        {"five levels", R"({"a": [[{"b": [1]}]]})", "is nested more than 4 levels deep (at /a/0/0/b)"},
        {"deep list in a list", "[1, [2, [3, [4, [5]]]]]", "(at /1/1/1/1)"},
        {"too large", "[" + std::string(1000, ' ') + "]",
         "is too large for a configuration (1002 bytes, at most 1000)"},
        {"duplicate key", R"({"a": 1, "b": {"x": 1, "y": 2, "x": 3}})", "holds /b/x twice"},
        {"duplicate after a list", R"({"l": [{"k": 1}, {"k": 2, "k": 3}]})", "holds /l/1/k twice"},
        {"same key in sibling objects", R"({"a": {"k": 1}, "b": {"k": 1}})", ""},
        {"escaped key", R"({"a/b": {"~": 1, "~": 2}})", "holds /a~1b/~0 twice"},
        {"not JSON", R"({"a": )", "is not a JSON document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = parseDocument(c.text, limits);
        if (c.said.empty()) {
            EXPECT_TRUE(parsed.ok()) << parsed.error().message;
            continue;
        }
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().message.find(c.said), std::string::npos) << parsed.error().message;
    }
}

// A hostile file through the command: refused with the reason, nothing
// written (the deep one is refused at its seventeenth bracket).
TEST(DocumentInput, ImportRefusesAHugeDeepOrAmbiguousFile) {
    test::TempDir dir;
    const auto deep = dir / "deep.json";
    std::ofstream(deep) << std::string(1'000'000, '[') << std::string(1'000'000, ']');
    const auto huge = dir / "huge.json";
    std::ofstream(huge) << "[" << std::string(std::size_t{5} << 20, ' ') << "]";
    const auto twice = dir / "twice.json";
    std::ofstream(twice) << R"({"format": "vortane-qx17-configuration", "format": "other"})";

    for (const auto& [file, said] : {std::pair{deep, "is nested more than 16 levels deep"},
                                     std::pair{huge, "is too large"}, std::pair{twice, "holds /format twice"}}) {
        const CtlRun run = runCtl({"import", "--config-dir", (dir / "cfg").string(), file.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "cfg"));
    }
}

}  // namespace
}  // namespace qx17::cli
