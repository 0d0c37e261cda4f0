#include "app/SendToMouse.h"

#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "device/SettingsDownload.h"
#include "settings/ConfigFile.h"
#include "settings/IniFile.h"
#include "settings/LabelStore.h"

namespace qx17 {

SendToMouse::SendToMouse(SettingsFolder& folder, MessageSink& messages, DebugLog& log)
    : m_folder(folder), m_messages(messages), m_log(log) {}

bool SendToMouse::send(MouseLink& link, const SettingsRecord& record, const Labels& labels,
                       std::string_view languageSection, const Steps& steps) {
    // No other writer from here to the saves, so none of its work is lost.
    // Another program's change that the watcher has not reported yet is
    // dealt with first (without holding the lock while the user decides): it
    // is never overwritten without the user's word.
    std::optional<SettingsFolder::Lock> held;
    for (int attempt = 0; !held; ++attempt) {
        auto lock = m_folder.lock();
        if (!lock) {
            m_messages.show({lock.error().message, "Warning", MessageKind::Warning});
            return false;
        }
        if (m_folder.stamp() == steps.knownFiles || attempt == 5) {
            held.emplace(std::move(*lock));
            break;
        }
        { const SettingsFolder::Lock released = std::move(*lock); }
        if (steps.takeOutsideChange()) return false;  // the user took the other program's settings
    }
    // The download sends every setting; config.bin and the labels are then
    // saved together, both or neither.
    std::optional<SettingsRecord> savedRecord;
    std::optional<IniFile> labelFile;
    DownloadSaves saves;
    saves.saveSettings = [this, &savedRecord](const SettingsRecord& sent) {
        std::error_code ec;
        if (!std::filesystem::exists(m_folder.configFile(), ec)) {
            m_messages.show({kConfigMissingText, {}, MessageKind::Warning});
            return false;
        }
        savedRecord = sent;
        return true;
    };
    saves.saveLabels = [this, &labelFile, &labels, languageSection](const SettingsRecord&) {
        auto ini = IniFile::load(m_folder.labelFile(), labelFileCodePage());
        // The mouse has the settings; the user must know the labels were not kept.
        if (!ini) {
            m_messages.show({ini.error().message, "Warning", MessageKind::Warning});
            return false;
        }
        writeLabels(*ini, languageSection, labels);
        if (!ini->canBeSaved()) {
            // Refused with its reason, before anything is written; config.bin is saved all the same.
            m_messages.show({ini->saveAs(m_folder.labelFile()).error().message, "Warning", MessageKind::Warning});
            return false;
        }
        labelFile = std::move(*ini);
        return true;
    };
    auto result = downloadSettings(link.protocol(), record, static_cast<std::uint8_t>(link.sensorType()), m_deviceImage,
                                   saves, m_log);
    if (!result) {
        m_log.tracef("download: %s\n", result.error().message.c_str());
        // Another program kept the mouse busy: nothing was sent, and the user
        // must know (a mouse that is simply gone gets its own notice).
        if (result.error().code != ErrorCode::NoDevice)
            m_messages.show({result.error().message, "Warning", MessageKind::Warning});
        return false;
    }
    if (savedRecord || labelFile) {
        SettingsFolder::Change change;
        if (savedRecord) {
            const Bytes config = configFileBytes(*savedRecord, 1);
            change.config = std::string(config.begin(), config.end());
        }
        if (labelFile) change.labels = &*labelFile;
        if (auto saved = m_folder.commit(*held, change); !saved) {
            // As a failed save of config.bin is told everywhere: the code, then which file and why.
            const int code = saved.error().systemError != 0 ? saved.error().systemError : EIO;
            std::string reason = saved.error().message;
            if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
            m_messages.show(
                {DebugLog::formatText(kSaveFailedFormat, code) + reason + ".", kSaveFailedCaption, MessageKind::Error});
        } else if (labelFile) {
            steps.labelsSaved();
        }
        steps.filesWritten();
    }
    return true;
}

}  // namespace qx17
