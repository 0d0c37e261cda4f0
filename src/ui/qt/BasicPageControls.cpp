// The Basic page's controls for the keyboard and assistive technology, in
// reading order: the key column (seven button boxes, the two view buttons,
// "Default"), the report rate, each DPI stage (its steps as a slider, its
// tick box and colour), then the three lighting lists. Every action is the
// click a mouse user gives at the same place.

#include "ui/qt/BasicPage.h"

#include "settings/SettingsRecord.h"
#include "ui/AccessibleTexts.h"
#include "ui/ReportRateTable.h"

namespace qx17 {

using namespace basicpage;

// Describes the Basic page's drawn controls afresh from the current page state, each as a
// DrawnControl whose actions send a click, through the supplied callback, to a point inside a
// drawn region, so keyboard and assistive use take the same path as the mouse. Sliders read their
// value when the list is built, but their step lambdas read live state again when called, because
// an earlier click may have changed it. Combo boxes also carry a dismiss action that closes lists
// and brings the shown lists back in line. The performance controls get the sensor type before any
// rate or stage value is read.
std::vector<DrawnControl> BasicPage::drawnControls(const std::function<void(QPoint)>& click) {
    SkinStyle& style = m_host.style();
    const UiTexts& texts = *style.texts;
    const AccessibleTexts& names = accessibleTexts(style.language);
    const ViewButtonTexts& viewTexts = viewButtonTexts(style.language);
    std::vector<DrawnControl> controls;

    ButtonPage& keys = buttons();
    for (int slot = 0; slot < kButtonBoxes; ++slot) {
        DrawnControl box =
            clickingControl(buttonBox(slot), DrawnRole::ComboBox,
                            qs(names.buttonBox).arg(slot + 1).arg(QString::fromStdString(keys.label(slot))), click);
        // openList() holds the slot whose list is open, so at most one key box reads as expanded.
        box.expanded = keys.openList() == slot;
        // Dismissing any box closes every key list, not only this slot's, and then syncKeyLists()
        // brings the shown lists in line.
        box.dismiss = [this] {
            buttons().closeLists();
            syncKeyLists();
        };
        controls.push_back(std::move(box));
    }
    DrawnControl modeA = clickingControl(kModeA, DrawnRole::RadioButton, qs(viewTexts.modeA), click);
    // shownConfig() values 1 and 2 map to the two view buttons; any other value leaves both
    // unchecked.
    modeA.checked = keys.shownConfig() == 1;
    DrawnControl modeB = clickingControl(kModeB, DrawnRole::RadioButton, qs(viewTexts.modeB), click);
    modeB.checked = keys.shownConfig() == 2;
    controls.push_back(std::move(modeA));
    controls.push_back(std::move(modeB));
    controls.push_back(clickingControl(kKeyDefault, DrawnRole::Button, qs(texts.keyDefault), click));

    PerformanceControls& performance = this->performance();
    performance.setSensorType(m_host.sensorType());
    {
        // lit indexes both kReportRateLabels and kRatePositions, so it must lie in
        // 0..kReportRatePositions-1.
        const int lit = performance.litRatePosition();
        const QString hz = qs(kReportRateLabels[static_cast<std::size_t>(lit)]);
        DrawnControl rate;
        // The slider's rectangle runs from the top-left of the first rate position to the
        // bottom-right of the last.
        rate.rect = {kRatePositions.front().left, kRatePositions.front().top, kRatePositions.back().right,
                     kRatePositions.back().bottom};
        rate.role = DrawnRole::Slider;
        rate.name = qs(names.reportRate).arg(hz);
        rate.value = lit;
        rate.maximum = kReportRatePositions - 1;
        rate.valueText = hz;
        // The position is read again at call time rather than taken from lit; for example, lit 0
        // with delta -1 gives next -1, which clicks nothing.
        rate.step = [this, click](int delta) {
            const int next = this->performance().litRatePosition() + delta;
            if (next >= 0 && next < kReportRatePositions)
                click(kRatePositions[static_cast<std::size_t>(next)].rect().center());
        };
        controls.push_back(std::move(rate));
    }

    const SettingsRecord& record = m_host.settings().record;
    for (int stage = 0; stage < static_cast<int>(kDpiStages); ++stage) {
        // dpiLevel is stored zero-based and shown one-based, so a stored 0 appears as level 1,
        // which is the slider's minimum.
        const int level = record.dpiLevel[static_cast<std::size_t>(stage)] + 1;
        const bool on = performance.stageEnabled(stage);
        const QString label = qs(dpiLabel(m_host.sensorType(), level - 1));
        DrawnControl steps;
        // The rectangle spans from the top-left of the step at stepCount() to the bottom-right of
        // step 1.
        const Region top = dpiStep(stage, performance.stepCount());
        const Region bottom = dpiStep(stage, 1);
        steps.rect = {top.left, top.top, bottom.right, bottom.bottom};
        steps.role = DrawnRole::Slider;
        steps.name = qs(names.dpiStage).arg(stage + 1).arg(label, qs(on ? names.on : names.off));
        steps.value = level;
        steps.minimum = 1;
        steps.maximum = performance.stepCount();
        steps.valueText = label;
        steps.step = [this, click, stage](int delta) {
            // For example, a stored level of 2 shows as 3, and delta +1 clicks step 4, but only
            // when stepCount() is at least 4.
            const int next = m_host.settings().record.dpiLevel[static_cast<std::size_t>(stage)] + 1 + delta;
            if (next >= 1 && next <= this->performance().stepCount()) click(dpiStep(stage, next).rect().center());
        };
        controls.push_back(std::move(steps));
        DrawnControl tick =
            clickingControl(dpiTickBox(stage), DrawnRole::CheckBox, qs(names.dpiStageEnabled).arg(stage + 1), click);
        tick.checked = on;
        controls.push_back(std::move(tick));
        const Rgb colour = performance.stageColour(stage);
        DrawnControl swatch =
            clickingControl(dpiSwatch(stage), DrawnRole::Button, qs(names.dpiStageColour).arg(stage + 1), click);
        // The value text is the colour in QColor's #rrggbb form.
        swatch.valueText = QColor(colour.red, colour.green, colour.blue).name();
        controls.push_back(std::move(swatch));
    }

    LightingControls& lights = lighting();
    const LightingDisplay shown = lights.display();
    // Both arrays are indexed in the same order as the LightingList values that the loop casts
    // from i.
    const std::array<std::string_view, 3> captions{texts.mode, texts.parameter, texts.effect};
    const std::array<std::string_view, 3> values{shown.mode, shown.parameter, shown.effect};
    for (int i = 0; i < kLightingLists; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto list = static_cast<LightingList>(i);
        DrawnControl header =
            clickingControl(kLightingHeaders[index], DrawnRole::ComboBox,
                            qs(names.captionValue).arg(qs(captions[index]).trimmed(), qs(values[index])), click);
        header.expanded = lights.isOpen(list);
        header.valueText = qs(values[index]);
        // Unlike the key boxes, dismissing a lighting header closes only its own list before the
        // lists are synced.
        header.dismiss = [this, list] {
            lighting().close(list);
            syncLightingLists();
        };
        controls.push_back(std::move(header));
    }
    return controls;
}

}  // namespace qx17
