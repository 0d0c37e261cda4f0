#pragma once
// Which skin the main window wears: the one str.ini names (or Default, when
// none is named, the name is not a plain folder name, or the skin cannot be
// used), searched in the skin folders in order, and the one the skins dialog
// picks, saved back to str.ini.

#include <QSize>
#include <QString>
#include <filesystem>
#include <vector>

#include "common/DebugLog.h"
#include "common/MessageSink.h"
#include "settings/LabelStore.h"
#include "settings/SettingsFolder.h"
#include "skins/qt/SkinStyle.h"

class QWidget;

namespace qx17 {

struct SkinChoice;

class SkinSelection {
public:
    // `folders` empty: `skinsRoot` alone.
    SkinSelection(SkinStyle& style, std::vector<std::filesystem::path> folders, std::filesystem::path skinsRoot,
                  MessageSink& messages, DebugLog& log);

    // The skin named in str.ini, or Default when none or not a plain folder name.
    static QString chosenSkin(const SkinValues& skin);
    // The folder of the skin `name`: the first of `folders` holding it, else
    // one of `skinsRoot` (so a missing background is reported against it).
    static QString skinFolder(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& skinsRoot,
                              const QString& name);

    const std::vector<std::filesystem::path>& folders() const { return m_folders; }
    const QString& name() const { return m_name; }

    // Wears the skin str.ini's values name, in their text colour; a name
    // that is no plain folder name is said and gives way to Default.
    void wearStored(const SkinValues& skin);
    // The size of the skin's background, which is the window's size. A skin
    // whose background is missing, broken, absurdly large, smaller than the
    // controls or larger than `window`'s screen gives way to the Default
    // skin; the user is told which and why. Invalid: not even Default can be used.
    QSize backgroundSize(const QWidget* window);
    // Wears what the skins dialog chose and saves it to str.ini (told when it cannot be).
    void wearChosen(const SkinChoice& choice, SettingsFolder& folder, LabelStore& labelStore);

private:
    // Makes the named folder of the skin folders the skin in use.
    void wear(const QString& name);

    SkinStyle& m_style;
    std::vector<std::filesystem::path> m_folders;
    std::filesystem::path m_skinsRoot;
    MessageSink& m_messages;
    DebugLog& m_log;
    QString m_name;
};

}  // namespace qx17
