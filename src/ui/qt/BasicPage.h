#pragma once
// The "Basic Settings" page: key assignment (the "Mode A" / "Mode B" view
// buttons and the key "Default" button), report rate, DPI stages and the DPI
// lighting effect.

#include "ui/qt/MainPage.h"

namespace qx17 {

namespace basicpage {
inline constexpr Region kModeA{253, 518, 358, 539};
inline constexpr Region kModeB{357, 518, 462, 539};
inline constexpr Region kKeyDefault{307, 549, 412, 570};
inline constexpr Region kKeySettingHeading{259, 160, 364, 181};
inline constexpr Region kReportRateHeading{504, 161, 609, 182};
inline constexpr Region kDpiSettingHeading{504, 275, 609, 296};
inline constexpr Region kDpiEffectHeading{704, 275, 809, 296};
}  // namespace basicpage

class BasicPage final : public MainPage {
public:
    using MainPage::MainPage;

    int number() const override { return 1; }
    QString backgroundImage() const override { return QStringLiteral("/BasicSet2.png"); }
    QString title() const override;
    void paint(CMemDC& dc) override;
    std::vector<SkinButton> hoverButtons() const override;
    bool click(QPoint point) override;

private:
    // The two view buttons: the shown key configuration is drawn hovered.
    void paintViewButtons(CMemDC& dc);
    void showKeyConfig(int which);
};

} // namespace qx17
