/*
 * Declares the Advanced page, page number 2. It owns the key naming, the pointer section and the
 * macro section, forwards the MainPage hooks to them, and supplies the keyboard and accessibility
 * list through drawnControls.
 */
#pragma once
// The "Advanced Settings" page: the desktop's pointer settings on the left,
// the macro editor on the right.

#include <filesystem>

#include "buttons/EvdevKeyNaming.h"
#include "macros/qt/MacroSection.h"
#include "ui/qt/MainPage.h"
#include "ui/qt/PointerSection.h"

namespace qx17 {

class PointerSettingsApply;

class AdvancedPage final : public MainPage {
public:
    AdvancedPage(PageHost& host, std::filesystem::path recordIni, PointerSettingsApply& pointerApply);

    int number() const override { return 2; }
    QString backgroundImage() const override { return QStringLiteral("/AdvancedSet2.png"); }
    QString title() const override;
    void paint(CMemDC& dc) override;
    std::vector<SkinButton> hoverButtons() const override;
    bool click(QPoint point) override;
    void createControls() override;
    void destroyControls() override;
    std::vector<DrawnControl> drawnControls(const std::function<void(QPoint)>& click) override;

    MacroSection& macroSection() { return m_macros; }

private:
    // Must stay declared before m_macros: members are built in declaration order, and m_macros is
    // constructed with a reference to this one.
    EvdevKeyNaming m_keyNaming;
    PointerSection m_pointer;
    MacroSection m_macros;
};

}  // namespace qx17
