/*
 * Turns DoctorFacts into ordered report lines: a version line first, then the mouse, session and
 * settings-file sections, each appended to one vector by its own function. Every line carries a
 * level, and only Problem lines make doctorAllWell false. Choosing between Problem and Warning
 * here therefore decides doctor's exit status. These functions only read the facts and do no input
 * or output.
 */
#include "cli/DoctorReport.h"

#include <algorithm>
#include <cstdio>

namespace qx17::cli {

namespace {

// Keeps the permission bits, including setuid, setgid and sticky. For example, mode 020660 gives
// "0660". The 8-byte buffer holds four digits and the terminator.
std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

// Joins with ", ". For example, {"a", "b"} gives "a, b", and an empty list gives "".
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// What a user who may not open the mouse's nodes has to do.
std::string accessFix(const DoctorFacts& facts) {
    // The fix is chosen by the most basic missing piece. With no rule, it gives the install
    // commands. With a rule but no seat, it explains that the rule serves only the active local
    // session and offers group access. Otherwise the rule has not been applied to the nodes yet.
    if (facts.udevRules.empty()) {
        return std::string(
                   "the udev rule is not installed. Install the vortane package, or run:\n"
                   "      echo '") +
               kUdevRuleLine + "' | sudo tee /etc/udev/rules.d/" + kUdevRuleName +
               "\n      sudo udevadm control --reload && sudo udevadm trigger --subsystem-match=hidraw --action=change";
    }
    if (facts.seat.empty()) {
        return "the udev rule is installed (" + joined(facts.udevRules) +
               "), but it gives access only to the user of the active local session, and this session has no "
               "seat (a remote or service login). Log in at the machine itself, or give a group access: add "
               "GROUP=\"plugdev\", MODE=\"0660\" to the rule and join that group (sudo usermod -aG plugdev $USER)";
    }
    return "the udev rule is installed (" + joined(facts.udevRules) +
           ") but has not reached the nodes yet: unplug "
           "the mouse and plug it in again, or run: sudo udevadm trigger --subsystem-match=hidraw --action=change. "
           "If that does not help, this session is not the active one on " +
           facts.seat + " (see loginctl)";
}

void mouseLines(const DoctorFacts& facts, std::vector<DoctorLine>& lines) {
    // For the simulated mouse only the answer matters. Node, udev rule and seat lines are skipped.
    if (facts.simulated) {
        if (facts.mouseAnswers)
            lines.push_back({DoctorLevel::Ok, "the simulated mouse answers"});
        else
            lines.push_back({DoctorLevel::Problem, "the simulated mouse does not answer: " + facts.mouseProblem});
        return;
    }
    // With no nodes there is a Problem, but the function goes on so the rule and seat lines still
    // appear.
    if (facts.nodes.empty()) {
        lines.push_back({DoctorLevel::Problem, "no VORTANE QX17 (USB 04d9:a09f) is connected: plug the mouse in"});
    }
    bool blocked = false;
    for (const HidrawNodeFacts& node : facts.nodes) {
        std::string text = node.path + ": owner " + node.owner + ", group " + node.group + ", mode " + octal(node.mode);
        if (node.hasAcl) text += " with an access list";
        text += node.canOpen ? ", this user may open it" : ", this user may NOT open it";
        lines.push_back({node.canOpen ? DoctorLevel::Ok : DoctorLevel::Problem, text});
        // One unopenable node is enough: the single fix line follows, and the mouse-answer line is
        // left out.
        blocked |= !node.canOpen;
    }
    if (blocked) lines.push_back({DoctorLevel::Problem, "fix: " + accessFix(facts)});
    if (!facts.nodes.empty() && !blocked) {
        if (facts.mouseAnswers)
            lines.push_back({DoctorLevel::Ok, "the mouse answers"});
        else
            lines.push_back({DoctorLevel::Problem, "the mouse does not answer: " + facts.mouseProblem});
    }
    // Root may open any node, so canOpen says nothing about an ordinary user's access. That is why
    // this is added as a warning.
    if (facts.root && !facts.nodes.empty())
        lines.push_back({DoctorLevel::Warning,
                         "doctor runs as root, who may open any node: run it as your own user "
                         "to see whether that user may"});
    // A missing rule alone is only a warning. It becomes a Problem through the fix line when a
    // node is also blocked.
    if (facts.udevRules.empty())
        lines.push_back({DoctorLevel::Warning, std::string("the udev rule ") + kUdevRuleName +
                                                   " is not installed (needed to use the mouse without root)"});
    else
        lines.push_back({DoctorLevel::Ok, "udev rule installed: " + joined(facts.udevRules)});
    lines.push_back({DoctorLevel::Info, facts.seat.empty()
                                            ? std::string("this session has no seat (XDG_SEAT is not set)")
                                            : "seat: " + facts.seat});
}

void sessionLines(const DoctorFacts& facts, std::vector<DoctorLine>& lines) {
    // The program works without either: it then shows its window at once and
    // its notices through the window. So these are warnings only.
    if (facts.sessionBusProblem) {
        lines.push_back({DoctorLevel::Warning, "no session bus (" + *facts.sessionBusProblem +
                                                   "): the program cannot reach a notification area or "
                                                   "notification service and shows its window at once"});
        return;
    }
    // The notification area and the notification service are reported separately, since either can
    // be on the bus without the other.
    lines.push_back(
        facts.notificationArea
            ? DoctorLine{DoctorLevel::Ok, "a notification area (StatusNotifierWatcher) is on the session bus"}
            : DoctorLine{DoctorLevel::Warning,
                         "no notification area (StatusNotifierWatcher) on the session bus: unless the "
                         "desktop has an X11 system tray, the program shows its window at start"});
    lines.push_back(facts.notificationService
                        ? DoctorLine{DoctorLevel::Ok,
                                     "a notification service (org.freedesktop.Notifications) is on "
                                     "the session bus"}
                        : DoctorLine{DoctorLevel::Warning,
                                     "no notification service (org.freedesktop.Notifications) "
                                     "on the session bus: notices appear in the tray icon only"});
}

void fileLines(const DoctorFacts& facts, std::vector<DoctorLine>& lines) {
    // Without a settings folder no file or skin lines follow.
    if (facts.settingsProblem) {
        lines.push_back({DoctorLevel::Problem, "settings folder: " + *facts.settingsProblem});
        return;
    }
    lines.push_back({DoctorLevel::Info, "settings folder: " + facts.settingsDir +
                                            (facts.portable ? " (portable, beside the program)" : "")});
    for (const SettingsFileFacts& file : facts.files) {
        if (!file.exists) {
            // A missing required file is a Problem. A missing optional one is Info with the "no
            // macros yet" note.
            lines.push_back({file.required ? DoctorLevel::Problem : DoctorLevel::Info,
                             file.name + ": missing" + (file.required ? "" : " (no macros yet)")});
            continue;
        }
        // For example: "config.bin: N bytes, whole" as Ok, or as a Problem when the file was found
        // unusable.
        lines.push_back({file.usable ? DoctorLevel::Ok : DoctorLevel::Problem,
                         file.name + ": " + std::to_string(file.size) + " bytes, " + file.state});
    }
    // With no skins the chosen-skin check is skipped, since the Problem line already covers it.
    if (facts.skins.empty()) {
        lines.push_back({DoctorLevel::Problem, "no skins in " + facts.skinsDir + ": the window cannot be drawn"});
        return;
    }
    lines.push_back({DoctorLevel::Ok, "skins in " + facts.skinsDir + ": " + joined(facts.skins)});
    // The chosen skin must match a found skin name exactly. A mismatch is only a warning, because
    // another skin can be picked in the window.
    if (!facts.chosenSkin.empty() &&
        std::find(facts.skins.begin(), facts.skins.end(), facts.chosenSkin) == facts.skins.end())
        lines.push_back({DoctorLevel::Warning, "the chosen skin \"" + facts.chosenSkin +
                                                   "\" is not there; pick another one in the window's skin dialog"});
}

}  // namespace

// The order of the sections is fixed: version, mouse, session, files.
std::vector<DoctorLine> doctorReport(const DoctorFacts& facts) {
    std::vector<DoctorLine> lines;
    lines.push_back({DoctorLevel::Info,
                     "qx17ctl " + facts.programVersion + ", hidapi " + facts.hidapiVersion + ", " + facts.system});
    mouseLines(facts, lines);
    sessionLines(facts, lines);
    fileLines(facts, lines);
    return lines;
}

// Info, Ok and Warning lines never count against the result.
bool doctorAllWell(const std::vector<DoctorLine>& lines) {
    return std::none_of(lines.begin(), lines.end(),
                        [](const DoctorLine& line) { return line.level == DoctorLevel::Problem; });
}

}  // namespace qx17::cli
