#pragma once
// The pointer settings on the left of the "Advanced Settings" page: three
// eleven-segment sliders (pointer speed, wheel scroll lines, double-click
// speed) with their numbers and headings, the "Enhance Pointer Precision" and
// "Scroll One Screen" boxes and the "Default" button. The controls edit the
// record; the desktop is changed only by OK, Apply and "Default".

#include <cstdint>
#include <vector>

#include "common/MessageSink.h"
#include "ui/qt/MainPage.h"
#include "ui/qt/Region.h"

namespace qx17 {

class PointerSettingsApply;

namespace pointersection {
inline constexpr Region kMouseSpeedHeading = region(skin::advanced::kSpeedHeading);
inline constexpr Region kScrollingSpeedHeading = region(skin::advanced::kScrollHeading);
inline constexpr Region kDoubleClickSpeedHeading = region(skin::advanced::kClickHeading);
inline constexpr Region kPrecisionBox = region(skin::advanced::kPrecisionBox);
inline constexpr Region kPrecisionCaption{77, 255, 408, 271};
inline constexpr Region kPageScrollBox = region(skin::advanced::kPageScrollBox);
inline constexpr Region kPageScrollCaption{77, 405, 408, 421};
inline constexpr Region kPointerDefault = region(skin::advanced::kPointerDefault);
inline constexpr int kSegments = 11;
inline constexpr int kSpeedSliderTop = 200;
inline constexpr int kScrollSliderTop = 350;
inline constexpr int kDoubleClickSliderTop = 500;

// Segment n (1..11) of the slider whose segments start at `top`.
constexpr Region segment(int top, int n) { return {52 + 24 * (n - 1), top, 76 + 24 * (n - 1), top + 11}; }
}  // namespace pointersection

class PointerSection {
public:
    PointerSection(PageHost& host, PointerSettingsApply& apply);

    // Draws the section; on the first show since start the desktop's values
    // are read into the record first.
    void paint(CMemDC& dc);
    std::vector<SkinButton> hoverButtons() const;
    // Boxes and "Default" (tested before the macro section).
    bool clickBoxesAndDefault(QPoint point);
    // The slider segments (tested last).
    bool clickSliders(QPoint point);
    // Messages of the first read, shown once the page is on screen.
    void showPendingMessages();

private:
    // Collects messages while the page is painted, to show them afterwards.
    class DeferredMessages final : public MessageSink {
    public:
        void show(const Message& message) override { pending.push_back(message); }
        std::vector<Message> pending;
    };

    void paintSlider(CMemDC& dc, int top, int level);
    void paintBox(CMemDC& dc, const Region& box, bool ticked);
    void paintControls(CMemDC& dc);

    PageHost& m_host;
    PointerSettingsApply& m_apply;
    bool m_valuesRead = false;
    DeferredMessages m_deferred;
};

}  // namespace qx17
