#pragma once
// The "Advanced Settings" page: the desktop's pointer settings and the macro
// editor.

#include "ui/qt/MainPage.h"

namespace qx17 {

namespace advancedpage {
inline constexpr Region kMouseSpeedHeading{38, 160, 143, 181};
inline constexpr Region kScrollingSpeedHeading{38, 310, 143, 331};
inline constexpr Region kDoubleClickSpeedHeading{38, 460, 143, 481};
inline constexpr Region kPointerDefault{38, 584, 143, 605};
inline constexpr Region kNewMacro{513, 528, 618, 549};
inline constexpr Region kDeleteMacro{617, 528, 722, 549};
inline constexpr Region kConfirmMacro{721, 528, 826, 549};
}  // namespace advancedpage

class AdvancedPage final : public MainPage {
public:
    using MainPage::MainPage;

    int number() const override { return 2; }
    QString backgroundImage() const override { return QStringLiteral("/AdvancedSet2.png"); }
    QString title() const override;
    void paint(CMemDC& dc) override;
    std::vector<SkinButton> hoverButtons() const override;
    bool click(QPoint point) override;
};

} // namespace qx17
