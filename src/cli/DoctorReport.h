#pragma once
// `qx17ctl doctor`: what it finds out about the machine (DoctorFacts, gathered
// by DoctorSystem.cpp) and what it makes of it (doctorReport): one line per
// finding, with the exact fix where something a user needs is missing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx17::cli {

// One hidraw node of the mouse.
struct HidrawNodeFacts {
    std::string path;   // /dev/hidraw3
    std::string owner;  // user and group names (numbers when unknown)
    std::string group;
    unsigned mode = 0;     // permission bits
    bool hasAcl = false;   // an access list beyond the mode bits (what "uaccess" sets)
    bool canOpen = false;  // this user may open it for reading and writing
};

// One file of the settings folder.
struct SettingsFileFacts {
    std::string name;  // config.bin, str.ini, record.ini
    bool exists = false;
    std::uintmax_t size = 0;
    std::string state;     // what reading it found ("1,986 bytes, labels set up", "UTF-8, 3 macros")
    bool usable = true;    // false: the program cannot use it as it is
    bool required = true;  // false: the program does without it
};

struct DoctorFacts {
    // Versions
    std::string programVersion;
    std::string hidapiVersion;
    std::string system;  // kernel and distribution

    // The mouse
    bool simulated = false;
    std::vector<HidrawNodeFacts> nodes;
    bool mouseAnswers = false;
    std::string mouseProblem;            // why the mouse did not answer, as the program says it
    std::vector<std::string> udevRules;  // installed copies of the rule
    std::string seat;                    // XDG_SEAT, empty outside a local session
    bool root = false;

    // The desktop session
    std::optional<std::string> sessionBusProblem;  // nullopt: the session bus answered
    bool notificationArea = false;                 // a StatusNotifierItem host is registered
    bool notificationService = false;              // org.freedesktop.Notifications has an owner

    // Files
    std::string settingsDir;
    std::optional<std::string> settingsProblem;  // the folder could not be set up
    bool portable = false;
    std::vector<SettingsFileFacts> files;
    std::string skinsDir;
    std::vector<std::string> skins;  // skin folders holding images
    std::string chosenSkin;          // "Skins"/"Path" of str.ini
};

enum class DoctorLevel { Info, Ok, Warning, Problem };

struct DoctorLine {
    DoctorLevel level;
    std::string text;
};

std::vector<DoctorLine> doctorReport(const DoctorFacts& facts);

// Everything a user needs is in order: no line of level Problem.
bool doctorAllWell(const std::vector<DoctorLine>& lines);

// The rule file's name and the one line it holds.
inline constexpr const char* kUdevRuleName = "70-vortane-qx17.rules";
inline constexpr const char* kUdevRuleLine =
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"04d9\", ATTRS{idProduct}==\"a09f\", TAG+=\"uaccess\"";

}  // namespace qx17::cli
