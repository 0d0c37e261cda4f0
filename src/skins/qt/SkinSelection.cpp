#include "skins/qt/SkinSelection.h"

#include <string>
#include <utility>

#include "common/NumberConversion.h"
#include "skins/SkinFolders.h"
#include "skins/SkinName.h"
#include "skins/qt/CSkinsDialog.h"
#include "skins/qt/SkinPictureCheck.h"

namespace qx17 {

SkinSelection::SkinSelection(SkinStyle& style, std::vector<std::filesystem::path> folders,
                             std::filesystem::path skinsRoot, MessageSink& messages, DebugLog& log)
    : m_style(style),
      m_folders(std::move(folders)),
      m_skinsRoot(std::move(skinsRoot)),
      m_messages(messages),
      m_log(log) {
    if (m_folders.empty()) m_folders = {m_skinsRoot};
}

QString SkinSelection::chosenSkin(const SkinValues& skin) {
    if (skin.path.empty() || !isPlainSkinName(skin.path)) return qs(kDefaultSkinName);
    return QString::fromStdString(skin.path);
}

QString SkinSelection::skinFolder(const std::vector<std::filesystem::path>& folders,
                                  const std::filesystem::path& skinsRoot, const QString& name) {
    // The user's own skins come first, then those beside the program, then
    // the installed ones; a name found nowhere still names a folder of the
    // skins root, so the missing background is reported against it.
    std::filesystem::path folder = findSkinFolder(folders, name.toStdString());
    if (folder.empty()) folder = skinsRoot / name.toStdString();
    return QString::fromStdString(folder.string());
}

void SkinSelection::wear(const QString& name) {
    m_name = name;
    m_style.images.setSkinDir(skinFolder(m_folders, m_skinsRoot, name));
}

void SkinSelection::wearStored(const SkinValues& skin) {
    // A configuration without a skin choice uses the skin that comes with the
    // program; so does one whose choice is not a plain folder name, which
    // could otherwise point anywhere on the disk.
    if (!skin.path.empty() && !isPlainSkinName(skin.path))
        m_messages.show({QStringLiteral("The skin \"%1\" chosen in str.ini is not the name of a folder in %2. "
                                        "The Default skin is used instead.")
                             .arg(QString::fromStdString(skin.path), QString::fromStdString(m_skinsRoot.string()))
                             .toStdString(),
                         {},
                         MessageKind::Warning});
    wear(chosenSkin(skin));
    // Without any colour stored the skin keeps its default text colour
    // instead of black, which would not show on a dark skin.
    if (!skin.red.empty() || !skin.green.empty() || !skin.blue.empty())
        m_style.textColor = QColor(colourComponent(skin.red), colourComponent(skin.green), colourComponent(skin.blue));
}

QSize SkinSelection::backgroundSize(const QWidget* window) {
    QString problem;
    QSize size = skinImageSize(m_style.images.pathOf(QStringLiteral("/main.png")), &problem);
    if (size.isValid() && m_name != qs(kDefaultSkinName)) {
        problem = mainPictureSizeProblem(size, skinFolder(m_folders, m_skinsRoot, qs(kDefaultSkinName)), window);
        if (!problem.isEmpty()) size = QSize();
    }
    if (!size.isValid() && m_name != qs(kDefaultSkinName)) {
        m_messages.show({QStringLiteral("The skin \"%1\" cannot be used: %2. The Default skin is used instead.")
                             .arg(m_name, problem)
                             .toStdString(),
                         {},
                         MessageKind::Warning});
        wear(qs(kDefaultSkinName));
        size = skinImageSize(m_style.images.pathOf(QStringLiteral("/main.png")), &problem);
    }
    if (!size.isValid())
        m_messages.show({QStringLiteral("The Default skin cannot be used: %1.").arg(problem).toStdString(),
                         {},
                         MessageKind::Error});
    m_log.tracef("skin %s, background %dx%d\n", qPrintable(m_style.images.skinDir()), size.width(), size.height());
    return size;
}

void SkinSelection::wearChosen(const SkinChoice& choice, SettingsFolder& folder, LabelStore& labelStore) {
    m_name = choice.name;
    m_style.images.setSkinDir(choice.folder);
    m_style.textColor = choice.color;
    m_log.tracef("skin %s\n", qPrintable(choice.folder));
    const SkinValues values{m_name.toStdString(), std::to_string(choice.color.red()),
                            std::to_string(choice.color.green()), std::to_string(choice.color.blue())};
    if (auto held = folder.lock(); !held) {
        m_messages.show({held.error().message, "Warning", MessageKind::Warning});
    } else if (auto saved = labelStore.saveSkinValues(values); !saved) {
        m_messages.show({saved.error().message, "Warning", MessageKind::Warning});
    }
}

}  // namespace qx17
