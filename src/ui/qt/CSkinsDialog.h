#pragma once
// The skin dialog: picks a skin (a drop-down list of the skin folders) and
// the colour of all interface text (the desktop's colour chooser behind the
// swatch). It starts from the current skin and colour, so OK without a
// change, or after the background failed to load, keeps them.

#include "ui/ColourChooser.h"
#include "ui/qt/AssignmentDialogFrame.h"
#include "ui/qt/DialogDropDown.h"

#include <QColor>
#include <QLabel>

#include <filesystem>
#include <vector>

namespace qx17 {

struct SkinChoice {
    QString name;    // the skin folder's name, stored as "Path"
    QString folder;  // the skin folder itself
    QColor color;    // the interface text colour
};

class CSkinsDialog final : public AssignmentDialogFrame {
    Q_OBJECT
public:
    static constexpr Region kPrompt{12, 64, 181, 94};
    static constexpr Region kSwatch{42, 94, 151, 110};
    static constexpr Region kHeader{42, 128, 151, 144};
    static constexpr Region kNameDisplay{42, 128, 136, 144};
    static constexpr Region kList{42, 146, 151, 266};

    CSkinsDialog(const DialogSkin& skin, ColourChooser& chooser, std::vector<std::filesystem::path> skinFolders,
                 const QString& currentName);

    const SkinChoice& choice() const { return m_choice; }
    DialogDropDown* skins() const { return m_skins; }
    QLabel* swatch() const { return m_swatch; }

protected:
    std::vector<DrawnControl> keyboardControls() override;
    void paintContent(CMemDC& dc) override;
    void closeListsMissedBy(QPoint point) override;
    void clickContent(QPoint point) override;
    void wheelTurned(int delta) override;

private:
    QStringList skinNames() const;
    void skinChosen(const QString& name);
    void showSwatch();

    ColourChooser& m_chooser;
    MessageSink& m_messages;
    std::vector<std::filesystem::path> m_folders;
    SkinChoice m_choice;
    DialogDropDown* m_skins = nullptr;
    QLabel* m_swatch = nullptr;
    QString m_prompt;
};

} // namespace qx17
