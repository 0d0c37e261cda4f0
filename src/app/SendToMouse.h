#pragma once
// OK and Apply: the settings go to the mouse, then config.bin and the labels
// are saved together, both or neither, with no other writer of the settings
// folder from the first look at it to the last save.

#include <functional>
#include <string_view>

#include "common/DebugLog.h"
#include "common/MessageSink.h"
#include "device/DeviceImage.h"
#include "device/MouseLink.h"
#include "settings/LabelStore.h"
#include "settings/SettingsFolder.h"
#include "settings/SettingsRecord.h"

namespace qx17 {

class SendToMouse {
public:
    struct Steps {
        // The files as the window last read or wrote them.
        const SettingsFolder::Stamp& knownFiles;
        // Another program changed the files: true when the user took its settings over the window's.
        std::function<bool()> takeOutsideChange;
        // The files were written (or tried): the window takes note of them as they are now.
        std::function<void()> filesWritten;
        // The labels were saved: they are the ones Cancel returns to.
        std::function<void()> labelsSaved;
    };

    SendToMouse(SettingsFolder& folder, MessageSink& messages, DebugLog& log);

    // Sends `record` and saves it with `labels` (of the language section
    // `languageSection`); false when nothing was sent or the user took
    // another program's settings instead.
    bool send(MouseLink& link, const SettingsRecord& record, const Labels& labels, std::string_view languageSection,
              const Steps& steps);

private:
    SettingsFolder& m_folder;
    MessageSink& m_messages;
    DebugLog& m_log;
    DeviceImage m_deviceImage;  // the download's buffers, kept between runs
};

}  // namespace qx17
