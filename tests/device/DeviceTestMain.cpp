// The emulated-device tests run under the umockdev preload, which must be
// loaded before the program starts: without it the program starts itself
// again with the preload, so plain ctest (and gtest's test listing) need no
// wrapper.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kPreload = "libumockdev-preload.so.0";

bool preloaded() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "libumockdev-preload") != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (!preloaded() && !std::getenv("QX17_UMOCKDEV_REEXEC")) {
        const char* old = std::getenv("LD_PRELOAD");
        const std::string preload = old && *old ? std::string(kPreload) + ":" + old : kPreload;
        ::setenv("LD_PRELOAD", preload.c_str(), 1);
        // The preload comes before the sanitizer runtime in the load order.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            std::string("verify_asan_link_order=0") + (asan && *asan ? ":" + std::string(asan) : "");
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        ::setenv("QX17_UMOCKDEV_REEXEC", "1", 1);  // never loop when the preload cannot load
        ::execv("/proc/self/exe", argv);
        return 127;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
