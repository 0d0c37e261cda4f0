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
    static constexpr Region kPrompt = region(skin::dialog::kSkinsPrompt);
    static constexpr Region kSwatch = region(skin::dialog::kSkinsSwatch);
    static constexpr Region kHeader = region(skin::dialog::kChoice.area);
    static constexpr Region kNameDisplay = dropDownDisplay(skin::dialog::kChoice);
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

}  // namespace qx17
