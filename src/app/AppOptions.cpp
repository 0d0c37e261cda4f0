/*
 * Turns the program's command line into AppOptions and supplies the usage text. parseAppOptions
 * walks argv once, starting after the program name. Options that take a value consume the next
 * argument. The first bad or unknown option ends parsing with a Usage error. Words that do not
 * start with "--" are passed over.
 */
#include "app/AppOptions.h"

#include "device/DpiTable.h"

#include <charconv>
#include <string_view>

namespace qx17 {

const char* appUsageText() {
    return "Usage: vortane [options]\n"
           "Configuration utility of the VORTANE QX17 gaming mouse. It lives in the\n"
           "notification area; a second start does nothing.\n"
           "\n"
           "Options:\n"
           "  --simulate         use the built-in simulated mouse, plugged in\n"
           "  --sensor N         sensor type of the simulated mouse (0..3, default 0)\n"
           "  --config-dir DIR   keep config.bin, str.ini and record.ini in DIR\n"
           "  --debug            write the debug log to stderr\n"
           "  --exit-when-shown  quit as soon as the window is on screen (start-up timing)\n"
           "  --help             show this text\n";
}

Result<AppOptions> parseAppOptions(int argc, const char* const* argv) {
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // This advances i past the value it returns, so the loop does not read that value again as
        // an option. An option given last, with nothing after it, gets an error naming it.
        auto value = [&](std::string_view name) -> Result<std::string_view> {
            if (i + 1 >= argc) return makeError(ErrorCode::Usage, std::string(name) + " needs a value");
            return std::string_view(argv[++i]);
        };
        if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg == "--sensor") {
            auto text = value(arg);
            if (!text) return text.error();
            int sensor = -1;
            // from_chars must use up the whole text. "2x" stops at the x and is refused, as is
            // "-1" or any number above kHighestSensorType.
            const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), sensor);
            if (ec != std::errc() || end != text->data() + text->size() || sensor < 0 || sensor > kHighestSensorType)
                return makeError(ErrorCode::Usage, "--sensor needs a number from 0 to 3");
            options.sensorType = sensor;
        } else if (arg == "--config-dir") {
            auto text = value(arg);
            if (!text) return text.error();
            // An empty value such as --config-dir "" is refused.
            if (text->empty()) return makeError(ErrorCode::Usage, "--config-dir needs a folder");
            options.configDir = std::filesystem::path(std::string(*text));
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--exit-when-shown") {
            options.exitWhenShown = true;
        } else if (arg.starts_with("--")) {
            return makeError(ErrorCode::Usage, "unknown option " + std::string(arg));
        }
        // Anything else belongs to the toolkit (-platform xcb, -display :1, ...).
    }
    // A repeated option keeps its last value, for example "--sensor 1 --sensor 2" gives 2.
    return options;
}

}  // namespace qx17
