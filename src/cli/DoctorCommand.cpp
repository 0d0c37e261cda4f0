// qx17ctl doctor: checks what the program needs on this machine and says how
// to fix what is missing. Exit status 0 when all a user needs is in order.

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/DoctorReport.h"
#include "cli/DoctorSystem.h"
#include "common/AtomicFile.h"
#include "common/Sleeper.h"
#include "device/DeviceBackends.h"
#include "device/MouseLink.h"
#include "macros/MacroStore.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"
#include "skins/SkinFolders.h"
#include "ui/UiTexts.h"

#include <hidapi.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>

namespace qx17::cli {

namespace {

namespace fs = std::filesystem;

// Options of the doctor subcommand: the options every command shares, plus --simulate, which
// probes the simulated mouse instead of the real one and skips the hidraw scan.
// registerDoctorCommand holds it through a shared_ptr so the parsed values outlive the
// registration call.
struct DoctorOptions {
    CommonOptions common;
    bool simulate = false;
};

// Takes the link's callbacks and drops each one. Doctor reads only the link's present() and
// status() after start(), so notices and problems raised during the probe are neither shown nor
// acted on here.
class QuietLinkListener final : public MouseLinkListener {
public:
    void deviceNotice(const DeviceNotice&) override {}
    void hideRequested() override {}
    void linkProblem(const Message&) override {}
    void noticePending() override {}
};

// Names the encoding IniFile detected and adds the byte-order-mark detail: UTF-8 mentions a BOM
// only when one is present, and UTF-16 mentions only its absence. The return after the switch
// covers a value outside the listed cases.
std::string encodingName(const IniFile& ini) {
    switch (ini.encoding()) {
        case IniEncoding::Utf8: return ini.hasUtf8Bom() ? "UTF-8 with BOM" : "UTF-8";
        case IniEncoding::Utf16Le: return ini.hasByteOrderMark() ? "UTF-16LE" : "UTF-16LE without BOM";
        case IniEncoding::Utf16Be: return ini.hasByteOrderMark() ? "UTF-16BE" : "UTF-16BE without BOM";
        case IniEncoding::Gbk: return "GBK";
        case IniEncoding::Big5: return "Big5";
        case IniEncoding::Windows1251: return "Windows-1251";
        case IniEncoding::Windows1252: return "Windows-1252";
    }
    return "unknown encoding";
}

// What stands at `path` when it is not a regular file, in words; empty for
// a regular file (also through a link) or nothing at all.
std::string otherKindOfFile(const fs::path& path) {
    // Errors go to ec instead of being thrown. A path that does not exist gives not_found, and
    // other lookup failures give a type that falls to the default case.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    switch (status.type()) {
        case fs::file_type::regular:
        // Both cases give an empty string, so the caller still has to tell a regular file from
        // nothing at all (the callers below use is_regular_file).
        case fs::file_type::not_found: return {};
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a FIFO (named pipe)";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default:
            // A link to nowhere, or a file we may not even look at.
            return fs::is_symlink(fs::symlink_status(path, ec)) ? "a link to nothing" : "not a regular file";
    }
}

// Something is there, but not a file the program reads: it says what it is.
bool notARegularFile(const fs::path& path, SettingsFileFacts& file, std::string_view whatTheProgramDoes) {
    const std::string kind = otherKindOfFile(path);
    // An empty kind means a regular file or nothing there, and the caller goes on with its own
    // checks.
    if (kind.empty()) return false;
    // Present but unusable makes fileLines print a Problem line. The size stays 0, and this state
    // explains what the program will do.
    file.exists = true;
    file.usable = false;
    file.state = "is " + kind + ", not a file: " + std::string(whatTheProgramDoes);
    return true;
}

// What the program does, at its start, with a config.bin it cannot use.
constexpr std::string_view kConfigSetAside =
    "the program moves it aside to config.bin.damaged, puts a factory config.bin in its place and starts with the "
    "factory settings (qx17ctl import or a copy of a good file brings yours back)";

// Judges config.bin only by its length and first byte. For example, a file of exactly
// kConfigFileSize bytes whose first byte is 0 is whole, with labels not yet set up; a file one
// byte shorter or longer is reported as set aside at start.
SettingsFileFacts configFileFacts(const fs::path& path) {
    SettingsFileFacts file{"config.bin"};
    if (notARegularFile(path, file, kConfigSetAside)) return file;
    std::error_code ec;
    file.exists = fs::is_regular_file(path, ec);
    if (!file.exists) return file;
    auto bytes = readWholeFile(path);
    // A read failure leaves the size at 0 and reuses the set-aside text, because the program
    // treats an unreadable file the same way.
    if (!bytes) {
        file.usable = false;
        file.state = "cannot be read: " + bytes.error().message + "; " + std::string(kConfigSetAside);
        return file;
    }
    file.size = bytes->size();
    if (bytes->size() != kConfigFileSize) {
        file.usable = false;
        file.state = "not " + std::to_string(kConfigFileSize) + " bytes: " + std::string(kConfigSetAside);
        return file;
    }
    // A zero first byte is read as labels not yet set up. The length check above guarantees that
    // byte exists.
    file.state = (*bytes)[0] == 0 ? "whole; button labels not set up yet (done at the first start)" : "whole";
    return file;
}

// Besides the facts, writes str.ini's skin path into chosenSkin, which fileLines compares with the
// skins found. Every early return leaves chosenSkin as it was.
SettingsFileFacts labelFileFacts(const fs::path& path, std::string& chosenSkin) {
    SettingsFileFacts file{"str.ini"};
    if (notARegularFile(path, file, "the program uses the English labels and the Default skin")) return file;
    std::error_code ec;
    file.exists = fs::is_regular_file(path, ec);
    if (!file.exists) return file;
    // The size is taken before decoding, so the size is reported even when the load below fails.
    file.size = fs::file_size(path, ec);
    auto ini = IniFile::load(path, labelFileCodePage());
    if (!ini) {
        file.usable = false;
        file.state = "cannot be read: " + ini.error().message;
        return file;
    }
    const std::string code = readLanguageCode(*ini);
    chosenSkin = readSkinValues(*ini).path;
    std::string sections;
    // For each of the four languages, adds its code when str.ini has that language's section.
    // Section names are compared with the letter case ignored, so "ENGLISH" would match "English".
    // Found codes are joined with ", ".
    for (Language language :
         {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese, Language::Russian}) {
        const std::string_view section = uiTexts(language).languageSection;
        const auto names = ini->sectionNames();
        const bool present = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return name.size() == section.size() &&
                   std::equal(name.begin(), name.end(), section.begin(), [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) ==
                              std::tolower(static_cast<unsigned char>(b));
                   });
        });
        if (present) sections += (sections.empty() ? "" : ", ") + std::string(languageCode(language));
    }
    // For a file holding none of these, this gives "…, language not set (English), skin not set,
    // labels of no language yet", after the encoding name.
    file.state = encodingName(*ini) + ", language " + (code.empty() ? std::string("not set (English)") : code) +
                 ", skin " + (chosenSkin.empty() ? std::string("not set") : "\"" + chosenSkin + "\"") + ", labels of " +
                 (sections.empty() ? std::string("no language yet") : sections);
    return file;
}

SettingsFileFacts macroFileFacts(const fs::path& path) {
    SettingsFileFacts file{"record.ini"};
    // Not required: a missing record.ini becomes an Info line rather than a Problem.
    file.required = false;
    if (notARegularFile(path, file, "the program lists no macros and cannot save one")) return file;
    std::error_code ec;
    file.exists = fs::is_regular_file(path, ec);
    if (!file.exists) return file;
    file.size = fs::file_size(path, ec);
    // Read as the program reads it: in the code page of the interface language.
    const MacroStore store(path);
    auto ini = store.load();
    if (!ini) {
        file.usable = false;
        file.state = "cannot be read: " + ini.error().message;
        return file;
    }
    const std::size_t count = store.listMacros().size();
    file.state = encodingName(*ini) + ", " + std::to_string(count) + (count == 1 ? " macro" : " macros");
    // Macros beyond kMacroSlots keep the file usable; the state only notes that the mouse takes
    // the first kMacroSlots.
    if (count > kMacroSlots) file.state += " (the mouse holds the first " + std::to_string(kMacroSlots) + ")";
    // Macros the program does not see whole are no "ok".
    for (const std::string& problem : store.problems()) {
        file.usable = false;
        file.state += "; " + problem;
    }
    return file;
}

// The skins the program finds, in every folder it looks in (the user's own
// first), each name once: folders holding images only.
std::vector<std::string> skinsIn(const std::vector<fs::path>& folders) {
    // A folder counts as a skin when it holds at least one entry ending in ".png". The comparison
    // is case-sensitive, so ".PNG" does not count.
    std::vector<std::string> skins;
    std::error_code ec;
    for (const SkinEntry& entry : listSkins(folders)) {
        bool images = false;
        // A folder that cannot be read gives no entries (the error goes to ec), so that skin is
        // left out.
        for (const auto& file : fs::directory_iterator(entry.folder, ec)) images |= file.path().extension() == ".png";
        if (images) skins.push_back(entry.name);
    }
    return skins;
}

// Gathers the facts in a fixed order: versions, mouse, session bus, settings files, skins. It
// passes them to doctorReport and prints each line after a four-character mark. It returns kExitOk
// only when no line is a Problem.
int runDoctor(const DoctorOptions& options, CliStreams& streams) {
    CliContext context(options.common, streams);
    DoctorFacts facts;
    facts.programVersion = QX17_VERSION;
    facts.hidapiVersion = HID_API_VERSION_STR;
    facts.system = systemDescription();
    facts.simulated = options.simulate;
    // Uses the effective uid. When it is 0, the report adds a warning that open checks do not
    // reflect an ordinary user.
    facts.root = ::geteuid() == 0;
    if (const char* seat = std::getenv("XDG_SEAT")) facts.seat = seat;
    facts.udevRules = installedUdevRules();

    // In simulation no hidraw scan is done, and the empty node list is ignored by mouseLines in
    // that mode.
    if (!options.simulate) facts.nodes = mouseHidrawNodes();
    // The link is started only when there is something to probe: the simulated mouse, or at least
    // one hidraw node of the mouse. Otherwise mouseAnswers stays false and mouseProblem stays
    // empty.
    if (options.simulate || !facts.nodes.empty()) {
        auto backends = makeDeviceBackends({options.simulate, 0, &context.log()});
        if (!backends) {
            facts.mouseProblem = backends.error().message;
        } else {
            RealSleeper sleeper;
            QuietLinkListener listener;
            MouseLink link(*backends->enumerator, sleeper, listener, context.log());
            // present() is read right after start(), so the answer reflects this single start.
            link.start();
            facts.mouseAnswers = link.present();
            const LinkStatus status = link.status();
            // mouseProblem is filled even when the mouse answers, but the report shows it only
            // when the mouse does not answer.
            facts.mouseProblem = status.problem ? status.problem->message : "no reply to the probe";
        }
    }

    const SessionBusFacts bus = probeSessionBus();
    facts.sessionBusProblem = bus.problem;
    facts.notificationArea = bus.statusNotifierWatcher;
    facts.notificationService = bus.notifications;

    // The folder is found (and set up when new) as the program does it.
    std::optional<fs::path> chosen;
    // An empty configDir leaves chosen unset, so resolveAppPaths picks the settings folder the way
    // the program does.
    if (!options.common.configDir.empty()) chosen = fs::path(options.common.configDir);
    auto paths = resolveAppPaths(currentPathInputs(chosen));
    if (!paths) {
        facts.settingsProblem = paths.error().message;
    } else {
        facts.settingsDir = paths->settingsDir.string();
        facts.portable = paths->portable;
        facts.files.push_back(configFileFacts(paths->configFile()));
        facts.files.push_back(labelFileFacts(paths->labelFile(), facts.chosenSkin));
        facts.files.push_back(macroFileFacts(paths->macroFile()));
        std::vector<fs::path> folders = skinSearchFolders(currentSkinFolderInputs());
        // The settings folder's own skins folder is searched last, and only when the search
        // folders do not already include it.
        if (std::find(folders.begin(), folders.end(), paths->skinsDir) == folders.end())
            folders.push_back(paths->skinsDir);
        for (const fs::path& folder : folders) facts.skinsDir += (facts.skinsDir.empty() ? "" : ", ") + folder.string();
        facts.skins = skinsIn(folders);
    }

    const std::vector<DoctorLine> lines = doctorReport(facts);
    for (const DoctorLine& line : lines) {
        // Indexed by DoctorLevel's order (Info, Ok, Warning, Problem), so a new level needs a mark
        // here. Each mark is four characters wide so the texts line up.
        static constexpr const char* kMarks[] = {"    ", "ok  ", "warn", "FAIL"};
        streams.out << kMarks[static_cast<int>(line.level)] << "  " << line.text << "\n";
    }
    const bool allWell = doctorAllWell(lines);
    streams.out << (allWell ? "Everything the program needs is in order.\n"
                            : "Something the program needs is missing: see the FAIL lines.\n");
    // Any Problem line gives kExitUsage. Info and Warning lines alone still give kExitOk.
    return allWell ? kExitOk : kExitUsage;
}

}  // namespace

// The flag callback does not run doctor. It stores a runner that captures the shared options, so
// the check runs with the fully parsed values after parsing ends.
void registerDoctorCommand(CLI::App& app, CliStreams& streams, CommandRunner& runner) {
    auto options = std::make_shared<DoctorOptions>();
    auto* command = app.add_subcommand(
        "doctor",
        "Check the set-up: versions, access to the mouse, the desktop session, the settings files, the skins");
    addCommonOptions(*command, options->common);
    command->add_flag("--simulate", options->simulate, "Check against the simulated mouse instead of the real one");
    command->callback(
        [options, &streams, &runner] { runner = [options, &streams] { return runDoctor(*options, streams); }; });
}

}  // namespace qx17::cli
