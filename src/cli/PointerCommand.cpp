// qx17ctl pointer: the desktop's pointer settings as the window sees them.
// Without arguments it prints the backend in use and the current values with
// their slider levels; `pointer set speed=L scroll=L|page double-click=L
// precision=on|off` writes levels 1..11 mapped exactly as the window maps them.

#include "cli/Cli.h"
#include "cli/Commands.h"
#include "desktop/pointer/PointerDesktop.h"
#include "desktop/pointer/PointerLevels.h"
#include "desktop/pointer/linux/PointerSettingsBackends.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace qx17::cli {

namespace {

// The desktop refused a write or has no place for a setting that was asked for.
constexpr int kExitDesktop = 4;

// One PointerOptions is shared by pointer and set; assignments is filled only by set.
struct PointerOptions {
    std::string backend = "auto";
    std::vector<std::string> assignments;
};

// The keys match the names --backend accepts, except "auto", which openBackend handles before it
// looks anything up, so .at() never fails for a value that passed the check.
const std::map<std::string, PointerBackendKind> kBackendNames{
    {"gsettings", PointerBackendKind::GSettings},
    {"kde", PointerBackendKind::Kde},
    {"x11", PointerBackendKind::X11},
    {"none", PointerBackendKind::Nothing},
};

// For "auto" the session picks the backend; a named kind can come back null when it is not
// available here, and the caller then exits with kExitDesktop.
std::unique_ptr<PointerSettings> openBackend(const std::string& name, CliStreams& streams) {
    if (name == "auto") return makePointerSettings();
    auto settings = makePointerSettingsOfKind(kBackendNames.at(name));
    if (!settings) streams.err << "qx17ctl: the " << name << " backend is not available in this session\n";
    return settings;
}

std::string levelText(int level) {
    std::string text = "level " + std::to_string(level);
    // A desktop value whose level lies outside 1..11 (0 or 12, say) is marked as off the slider.
    if (level < 1 || level > 11) text += ", off the slider";
    return text;
}

void printValues(PointerSettings& settings, std::ostream& out) {
    // A setting the backend does not support is reported as such whatever the value; an empty
    // value text stands for a read that returned nothing.
    const auto line = [&](PointerSetting setting, const std::string& value) {
        out << pointerSettingName(setting) << ": ";
        if (!settings.supports(setting))
            out << "not a setting of this desktop\n";
        else
            out << (value.empty() ? std::string("could not be read") : value) << '\n';
    };
    out << "backend: " << settings.backendName() << '\n';

    const auto precision = settings.readPrecision();
    // An empty optional from readPrecision becomes an empty text and is printed as "could not be
    // read".
    line(PointerSetting::Precision, precision ? (*precision ? "on" : "off") : "");

    const auto speed = settings.readSpeed();
    line(PointerSetting::Speed,
         speed ? std::to_string(*speed) + " (" + levelText(levelOfPointerSpeed(*speed)) + ")" : "");

    std::string wheel;
    if (const auto lines = settings.readWheelLines()) {
        // When wheelLevelsOfLines reports page scrolling, the text describes the ticked box
        // instead of a line count.
        const WheelLevels levels = wheelLevelsOfLines(*lines);
        wheel = levels.pageScroll ? "one screen per notch (Scroll One Screen ticked, slider empty)"
                                  : std::to_string(*lines) + " lines (" + levelText(levels.lines) + ")";
    }
    line(PointerSetting::WheelLines, wheel);

    const auto ms = settings.readDoubleClickMs();
    line(PointerSetting::DoubleClick,
         ms ? std::to_string(*ms) + " ms (" + levelText(levelOfDoubleClickMs(*ms)) + ")" : "");
}

int runShow(const PointerOptions& options, CliStreams& streams) {
    auto settings = openBackend(options.backend, streams);
    if (!settings) return kExitDesktop;
    printValues(*settings, streams.out);
    return kExitOk;
}

// What `set` was asked to write, checked before anything is written.
struct Request {
    // Each field left empty means that setting was not asked for and is not written.
    std::optional<bool> precision;
    std::optional<int> speedLevel;
    std::optional<int> wheelLines;  // -1: one screen per notch
    std::optional<int> doubleClickLevel;
};

std::optional<int> sliderLevel(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must consume the whole text, so "5x", " 5" and "+5" are refused, as are "0", "12"
    // and numbers too big for int (out of range).
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 11) return std::nullopt;
    return value;
}

std::optional<Request> parseRequest(const std::vector<std::string>& assignments, std::ostream& err) {
    Request request;
    const auto bad = [&](const std::string& text, const char* why) {
        err << "qx17ctl: " << text << ": " << why << "\n";
        // The lambda returns std::nullopt, which converts to an empty optional<Request> at each
        // return site.
        return std::nullopt;
    };
    for (const std::string& assignment : assignments) {
        // The text is split at the first '=', so "speed=5=6" has the value "5=6", which
        // sliderLevel refuses.
        const auto equals = assignment.find('=');
        if (equals == std::string::npos) return bad(assignment, "expected name=value");
        const std::string name = assignment.substr(0, equals);
        const std::string value = assignment.substr(equals + 1);
        // once fills a slot only if it is still empty, so a setting named twice is refused even
        // with the same value, e.g. "speed=3 speed=3".
        const auto once = [&](auto& slot, auto parsed) {
            if (slot) return false;
            slot = parsed;
            return true;
        };
        if (name == "precision") {
            if (value != "on" && value != "off") return bad(assignment, "precision is on or off");
            if (!once(request.precision, value == "on")) return bad(assignment, "given twice");
        } else if (name == "speed" || name == "double-click" || name == "scroll") {
            std::optional<int> level =
                name == "scroll" && value == "page" ? std::optional<int>(-1) : sliderLevel(value);
            if (!level)
                return bad(assignment, name == "scroll" ? "scroll is a level 1..11 or page" : "a level is 1..11");
            // slot refers to whichever of the three optionals the name picks, so one once call
            // covers all three.
            auto& slot = name == "speed"    ? request.speedLevel
                         : name == "scroll" ? request.wheelLines
                                            : request.doubleClickLevel;
            if (!once(slot, *level)) return bad(assignment, "given twice");
        } else {
            return bad(assignment, "the settings are speed, scroll, double-click and precision");
        }
    }
    return request;
}

int runSet(const PointerOptions& options, CliStreams& streams) {
    // The whole request is checked before a backend is opened, so a bad assignment leaves the
    // desktop untouched.
    const auto request = parseRequest(options.assignments, streams.err);
    if (!request) return kExitUsage;
    auto settings = openBackend(options.backend, streams);
    if (!settings) return kExitDesktop;

    std::vector<PointerSetting> unsupported;
    bool failed = false;
    // Done prints on streams.out, Unsupported is collected for one combined message, and Failed is
    // printed at once and sets failed; later writes still go ahead after a failure.
    const auto report = [&](PointerSetting setting, PointerWrite result, const std::string& what) {
        switch (result) {
            case PointerWrite::Done: streams.out << pointerSettingName(setting) << ": " << what << '\n'; break;
            case PointerWrite::Unsupported: unsupported.push_back(setting); break;
            case PointerWrite::Failed:
                failed = true;
                streams.err << "qx17ctl: the desktop did not take the " << pointerSettingName(setting) << " (" << what
                            << ")\n";
                break;
        }
    };
    // The window's order: precision, speed, wheel lines, double-click time.
    if (request->precision)
        report(PointerSetting::Precision, settings->writePrecision(*request->precision),
               *request->precision ? "on" : "off");
    if (request->speedLevel) {
        const int speed = pointerSpeedOfLevel(*request->speedLevel);
        report(PointerSetting::Speed, settings->writeSpeed(speed),
               "level " + std::to_string(*request->speedLevel) + " = " + std::to_string(speed));
    }
    if (request->wheelLines) {
        // A scroll level is written as the same number of lines (level 5 writes 5), and -1 goes
        // through to writeWheelLines for one screen per notch.
        const int lines = *request->wheelLines;
        report(PointerSetting::WheelLines, settings->writeWheelLines(lines),
               lines < 0 ? std::string("one screen per notch")
                         : "level " + std::to_string(lines) + " = " + std::to_string(lines) + " lines");
    }
    if (request->doubleClickLevel) {
        const unsigned ms = doubleClickMsOfLevel(*request->doubleClickLevel);
        report(PointerSetting::DoubleClick, settings->writeDoubleClickMs(ms),
               "level " + std::to_string(*request->doubleClickLevel) + " = " + std::to_string(ms) + " ms");
    }
    if (!unsupported.empty()) {
        streams.err << "qx17ctl: this desktop has no setting for ";
        // The names are joined as "A, B or C": no separator before the first, " or " before the
        // last, ", " between the others.
        for (std::size_t i = 0; i < unsupported.size(); ++i)
            streams.err << (i == 0                        ? ""
                            : i + 1 == unsupported.size() ? " or "
                                                          : ", ")
                        << pointerSettingName(unsupported[i]);
        streams.err << "; not changed (backend: " << settings->backendName() << ")\n";
    }
    // Any refused or unsupported setting makes the exit code kExitDesktop, even when the other
    // settings were written.
    return failed || !unsupported.empty() ? kExitDesktop : kExitOk;
}

void addBackendOption(CLI::App& command, PointerOptions& options) {
    // IsMember refuses any other name before openBackend runs, and capture_default_str shows
    // "auto" in the help.
    command.add_option("--backend", options.backend, "auto (from the session), gsettings, kde, x11 or none")
        ->check(CLI::IsMember({"auto", "gsettings", "kde", "x11", "none"}))
        ->capture_default_str();
}

}  // namespace

void registerPointerCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto options = std::make_shared<PointerOptions>();
    auto* pointer = app.add_subcommand(
        "pointer", "Print the desktop's pointer settings with their slider levels (exit 4: desktop problem)");
    // pointer and set both bind --backend to the same options.backend, so the option works before
    // or after "set".
    addBackendOption(*pointer, *options);
    auto* set =
        pointer->add_subcommand("set",
                                "Write slider levels to the desktop: speed=1..11 scroll=1..11|page double-click=1..11 "
                                "precision=on|off (exit 4: refused or not a setting of this desktop)");
    addBackendOption(*set, *options);
    set->add_option("settings", options->assignments, "name=value, one or more")->required();
    set->callback([options, &streams, &runner] { runner = [options, &streams] { return runSet(*options, streams); }; });
    // set->count() tells whether set was given; only when it was not does pointer's callback make
    // runShow the runner, so set's choice of runSet stays in place.
    pointer->callback([options, set, &streams, &runner] {
        if (set->count() == 0) runner = [options, &streams] { return runShow(*options, streams); };
    });
}

}  // namespace qx17::cli
