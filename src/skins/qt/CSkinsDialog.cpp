#include "skins/qt/CSkinsDialog.h"

#include "common/MessageSink.h"
#include "skins/SkinFolders.h"
#include "skins/SkinName.h"
#include "skins/qt/SkinPictureCheck.h"
#include "ui/AccessibleTexts.h"
#include "ui/DialogTexts.h"

namespace qx17 {

CSkinsDialog::CSkinsDialog(const DialogSkin& skin, ColourChooser& chooser,
                           std::vector<std::filesystem::path> skinFolders, const QString& currentName)
    : AssignmentDialogFrame(
          skin, QStringLiteral("/skins.png"), skinsDialogTexts(skin.style.language).loadFailureCaption,
          skinsDialogTexts(skin.style.language).buttons.ok, skinsDialogTexts(skin.style.language).buttons.cancel),
      m_chooser(chooser),
      m_messages(skin.messages),
      m_folders(std::move(skinFolders)),
      m_choice{currentName, skin.style.images.skinDir(), skin.style.textColor} {
    setWindowTitle(qs(accessibleTexts(style().language).skins));
    if (!backgroundLoaded()) {
        enableKeyboardControls();
        return;
    }
    m_prompt = qs(skinsDialogTexts(style().language).colorPrompt);
    m_skins = new DialogDropDown(
        this, kNameDisplay, kHeader, kList, [this] { return skinNames(); }, currentName);
    connect(m_skins, &DialogDropDown::chosen, this, [this](int, const QString& name) { skinChosen(name); });
    m_swatch = new QLabel(this);
    m_swatch->setGeometry(kSwatch.rect());
    m_swatch->setAutoFillBackground(true);
    m_swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    showSwatch();
    enableKeyboardControls();
}

std::vector<DrawnControl> CSkinsDialog::keyboardControls() {
    std::vector<DrawnControl> controls = AssignmentDialogFrame::keyboardControls();
    if (!m_skins) return controls;
    // The colour swatch below its prompt, then the skin list.
    DrawnControl colour = clickControl(kSwatch, DrawnRole::Button, m_prompt);
    colour.valueText = m_choice.color.name();
    controls.insert(controls.begin(), {colour, dropDownControl(*m_skins, qs(accessibleTexts(style().language).skins))});
    return controls;
}

QStringList CSkinsDialog::skinNames() const {
    QStringList names;
    for (const SkinEntry& entry : listSkins(m_folders)) names << QString::fromStdString(entry.name);
    return names;
}

void CSkinsDialog::skinChosen(const QString& name) {
    const std::filesystem::path folder = findSkinFolder(m_folders, name.toStdString());
    if (folder.empty()) {
        // The folder went away since the list was filled: the choice stays
        // as it was, so the stored name always names the folder in use.
        m_skins->setShownText(m_choice.name);
        return;
    }
    // A skin the window could not be drawn in (its main picture missing,
    // broken, too small for the controls or too large for the screen) is
    // refused here, before it is stored: the current skin stays.
    const QString chosenFolder = QString::fromStdString(folder.string());
    const std::filesystem::path fallback = findSkinFolder(m_folders, kDefaultSkinName);
    const QString problem = mainPictureProblem(chosenFolder, QString::fromStdString(fallback.string()), this);
    if (!problem.isEmpty()) {
        m_skins->setShownText(m_choice.name);
        m_messages.show({QStringLiteral("The skin \"%1\" cannot be used: %2. The current skin is kept.")
                             .arg(name, problem)
                             .toStdString(),
                         "Warning", MessageKind::Warning});
        return;
    }
    m_choice.name = name;
    m_choice.folder = chosenFolder;
}

void CSkinsDialog::showSwatch() {
    QPalette palette = m_swatch->palette();
    palette.setColor(QPalette::Window, m_choice.color);
    m_swatch->setPalette(palette);
    m_swatch->update();
}

void CSkinsDialog::paintContent(CMemDC& dc) {
    // The swatch sits right below the prompt: a long prompt grows upwards.
    drawWrapped(dc, kPrompt, m_prompt, Qt::AlignHCenter, style().textColor, Overflow::Upward);
}

void CSkinsDialog::closeListsMissedBy(QPoint point) {
    if (m_skins) m_skins->closeIfMissed(point);
}

void CSkinsDialog::clickContent(QPoint point) {
    if (!m_skins) return;
    if (m_skins->clickArea(point)) return;
    if (!kSwatch.contains(point)) return;
    const QColor& c = m_choice.color;
    const Rgb initial{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue())};
    if (const auto picked = m_chooser.chooseColour(initial)) {
        m_choice.color = QColor(picked->red, picked->green, picked->blue);
        showSwatch();
    }
}

void CSkinsDialog::wheelTurned(int delta) {
    if (m_skins) m_skins->scroll(delta);
}

}  // namespace qx17
