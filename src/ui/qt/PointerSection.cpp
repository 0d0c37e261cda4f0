/*
 * On its first paint, the section reads the desktop's pointer values into the shared settings
 * record, then draws the headings, captions, slider numbers, the "Default" button and the
 * controls. The three sliders are driven from one table of member pointers, so painting and
 * hit-testing treat them alike. Clicks change only the record and repaint just what changed
 * through the host's canvas, except "Default", which also resets the desktop. Messages raised by
 * that first read wait in m_deferred until showPendingMessages is called.
 */
#include "ui/qt/PointerSection.h"

#include "desktop/pointer/PointerSettingsApply.h"
#include "settings/SettingsRecord.h"
#include "skins/qt/SkinText.h"
#include "ui/qt/MainWindowRegions.h"
#include "ui/qt/PngDrawing.h"

namespace qx17 {

using namespace pointersection;
using mainwindow::kTextButtonNormal;
using mainwindow::kTextButtonOver;

namespace {

// Segment n of a slider uses the light image when n is at or below the level, and the dark image
// otherwise.
const QString kLightSegment = QStringLiteral("/slider-light.png");
const QString kDarkSegment = QStringLiteral("/slider-dark.png");
const QString kEmptyBox = QStringLiteral("/Pane.png");
const QString kTickedBox = QStringLiteral("/PaneMakingTick.png");

// A slider is the top edge of its segment row and the record byte it edits, so one loop serves all
// three sliders.
struct Slider {
    int top;
    std::uint8_t SettingsRecord::*level;
};

constexpr Slider kSliders[] = {{kSpeedSliderTop, &SettingsRecord::pointerSpeed},
                               {kScrollSliderTop, &SettingsRecord::wheelScrollLines},
                               {kDoubleClickSliderTop, &SettingsRecord::doubleClickSpeed}};

}  // namespace

PointerSection::PointerSection(PageHost& host, PointerSettingsApply& apply) : m_host(host), m_apply(apply) {}

void PointerSection::paint(CMemDC& dc) {
    // The desktop's values replace the stored ones on the first show only.
    if (!m_valuesRead) {
        m_valuesRead = true;
        // The reader reports into m_deferred rather than the window's message boxes, so anything
        // it raises during painting is only shown later by showPendingMessages.
        PointerSettingsApply reader(m_host.pointerSettings(), m_deferred);
        reader.readInto(m_host.settings().record);
    }
    SkinStyle& style = m_host.style();
    const UiTexts& texts = *style.texts;
    const QFont& font = style.fonts.normal;
    for (const auto& [rect, text] :
         {std::pair{kMouseSpeedHeading, texts.mouseSpeed}, std::pair{kScrollingSpeedHeading, texts.scrollingSpeed},
          std::pair{kDoubleClickSpeedHeading, texts.doubleClickSpeed}})
        drawSkinText(dc, rect, qs(text), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kPrecisionCaption, qs(texts.enhancePointerPrecision), TextAlign::Left, font, style.textColor);
    drawSkinText(dc, kPageScrollCaption, qs(texts.scrollOneScreen), TextAlign::Left, font, style.textColor);
    for (const Slider& slider : kSliders) {
        // Each number is centred in a 20-pixel band starting 10 pixels below its segment; for
        // example, segment 1 of the speed slider spans x 52 to 76 and y 200 to 211, so its "1"
        // sits in y 221 to 241.
        for (int n = 1; n <= kSegments; ++n) {
            const Region seg = segment(slider.top, n);
            drawSkinText(dc, {seg.left, seg.bottom + 10, seg.right, seg.bottom + 30}, QString::number(n),
                         TextAlign::Centre, font, style.textColor);
        }
    }
    // The page's hover buttons are first drawn in their normal state here, and hovering redraws
    // them later.
    for (const SkinButton& button : hoverButtons()) drawSkinButton(dc, style, button, false);
    paintControls(dc);
}

void PointerSection::paintControls(CMemDC& dc) {
    const SettingsRecord& record = m_host.settings().record;
    for (const Slider& slider : kSliders) paintSlider(dc, slider.top, record.*slider.level);
    paintBox(dc, kPrecisionBox, record.pointerPrecision == 1);
    paintBox(dc, kPageScrollBox, record.wheelPageScroll == 1);
}

void PointerSection::paintSlider(CMemDC& dc, int top, int level) {
    // A level beyond the segments (a damaged settings file) lights them all.
    for (int n = 1; n <= kSegments; ++n) {
        const Region seg = segment(top, n);
        // For example, level 4 lights segments 1 to 4 and darkens 5 to 11, and level 0 leaves
        // every segment dark.
        DrawPngQuiet(&dc, m_host.style().images, n <= level ? kLightSegment : kDarkSegment, seg.left, seg.top);
    }
}

void PointerSection::paintBox(CMemDC& dc, const Region& box, bool ticked) {
    DrawPngQuiet(&dc, m_host.style().images, ticked ? kTickedBox : kEmptyBox, box.left, box.top);
}

std::vector<SkinButton> PointerSection::hoverButtons() const {
    return {{kPointerDefault, kTextButtonNormal, kTextButtonOver, qs(m_host.style().texts->pointerDefault)}};
}

void PointerSection::showPendingMessages() {
    // std::exchange empties the pending list before any message is shown, so each message appears
    // once and a second call shows nothing.
    for (const Message& message : std::exchange(m_deferred.pending, {})) m_host.messages().show(message);
}

bool PointerSection::clickBoxesAndDefault(QPoint point) {
    SettingsRecord& record = m_host.settings().record;
    for (const auto& tick : {std::pair{kPrecisionBox, &SettingsRecord::pointerPrecision},
                             std::pair{kPageScrollBox, &SettingsRecord::wheelPageScroll}}) {
        // Named copies: the repaint lambda below captures the box.
        const Region box = tick.first;
        const auto flag = tick.second;
        if (!box.contains(point)) continue;
        // Only the value 1 counts as ticked, so a stored 1 becomes 0 and any other value,
        // including a damaged 2, becomes 1.
        record.*flag = record.*flag == 1 ? 0 : 1;
        const bool ticked = record.*flag == 1;
        // Only the clicked box is redrawn, with the state just written to the record.
        m_host.repaintThroughCanvas([&](CMemDC& dc) { paintBox(dc, box, ticked); });
        return true;
    }
    if (kPointerDefault.contains(point)) {
        // "Default" changes the desktop at once, unlike the other controls, and then resets the
        // record, so every slider and box is repainted.
        m_apply.restoreDefaults();
        resetPointerSettings(record);
        m_host.repaintThroughCanvas([&](CMemDC& dc) { paintControls(dc); });
        return true;
    }
    return false;
}

bool PointerSection::clickSliders(QPoint point) {
    SettingsRecord& record = m_host.settings().record;
    for (const Slider& slider : kSliders) {
        for (int n = 1; n <= kSegments; ++n) {
            // Segments are 24 pixels wide with exclusive right edges, so a point matches at most
            // one segment per slider.
            if (!segment(slider.top, n).contains(point)) continue;
            // Choosing a scroll level leaves "Scroll One Screen" as it is.
            record.*slider.level = static_cast<std::uint8_t>(n);
            m_host.repaintThroughCanvas([&](CMemDC& dc) { paintSlider(dc, slider.top, n); });
            return true;
        }
    }
    return false;
}

}  // namespace qx17
