// The Advanced page's controls for the keyboard and assistive technology, in
// reading order: the pointer settings on the left (each slider, then its
// box), then the macro editor (the two lists, the recording buttons, the
// name and loop fields, the mouse-event list and the three macro buttons).
// Drawn controls act through the click a mouse user gives at the same place;
// the lists and fields are real controls that take the focus themselves.

#include "ui/qt/AdvancedPage.h"

#include "settings/SettingsRecord.h"
#include "ui/AccessibleTexts.h"

namespace qx17 {

namespace {

DrawnControl widgetStop(QWidget* widget, const QString& name) {
    DrawnControl control;
    control.widget = widget;
    if (widget) {
        control.rect = {widget->x(), widget->y(), widget->x() + widget->width(), widget->y() + widget->height()};
        widget->setAccessibleName(name);
    }
    return control;
}

}  // namespace

std::vector<DrawnControl> AdvancedPage::drawnControls(const std::function<void(QPoint)>& click) {
    using namespace pointersection;
    using namespace macrosection;
    SkinStyle& style = m_host.style();
    const UiTexts& texts = *style.texts;
    const AccessibleTexts& names = accessibleTexts(style.language);
    SettingsRecord& record = m_host.settings().record;
    std::vector<DrawnControl> controls;

    const auto slider = [&](int top, std::uint8_t SettingsRecord::*level, std::string_view caption) {
        DrawnControl control;
        control.rect = {segment(top, 1).left, top, segment(top, kSegments).right, segment(top, 1).bottom};
        control.role = DrawnRole::Slider;
        const int value = record.*level;
        control.name = qs(names.captionValue).arg(qs(caption), QString::number(value));
        control.value = value;
        control.minimum = 1;
        control.maximum = kSegments;
        control.valueText = QString::number(value);
        control.step = [this, click, top, level](int delta) {
            const int next = std::clamp(m_host.settings().record.*level + delta, 1, kSegments);
            click(segment(top, next).rect().center());
        };
        return control;
    };
    const auto box = [&](const Region& rect, std::string_view caption, bool ticked) {
        DrawnControl control = clickingControl(rect, DrawnRole::CheckBox, qs(caption), click);
        control.checked = ticked;
        return control;
    };
    controls.push_back(slider(kSpeedSliderTop, &SettingsRecord::pointerSpeed, texts.mouseSpeed));
    controls.push_back(box(kPrecisionBox, texts.enhancePointerPrecision, record.pointerPrecision == 1));
    controls.push_back(slider(kScrollSliderTop, &SettingsRecord::wheelScrollLines, texts.scrollingSpeed));
    controls.push_back(box(kPageScrollBox, texts.scrollOneScreen, record.wheelPageScroll == 1));
    controls.push_back(slider(kDoubleClickSliderTop, &SettingsRecord::doubleClickSpeed, texts.doubleClickSpeed));
    controls.push_back(clickingControl(kPointerDefault, DrawnRole::Button, qs(texts.pointerDefault), click));

    MacroSection& macros = m_macros;
    if (macros.macroList()) controls.push_back(widgetStop(macros.macroList(), qs(texts.selectMacro)));
    if (macros.eventList()) controls.push_back(widgetStop(macros.eventList(), qs(texts.keyPressSequence)));
    controls.push_back(clickingControl(kStartRecording, DrawnRole::Button, qs(texts.startRecording), click));
    controls.push_back(clickingControl(kStopRecording, DrawnRole::Button, qs(texts.stopRecording), click));
    if (macros.nameBox()) controls.push_back(widgetStop(macros.nameBox(), qs(texts.macroName)));
    if (macros.loopBox()) controls.push_back(widgetStop(macros.loopBox(), qs(texts.loopTimes)));
    if (macros.selector()) {
        const QString shown = macros.selector()->text();
        DrawnControl selector = clickingControl(kSelectorHeader, DrawnRole::ComboBox,
                                                qs(names.captionValue).arg(qs(texts.insertMouseEvent), shown), click);
        selector.valueText = shown;
        selector.expanded = macros.mouseEventList() != nullptr;
        // A click that misses the list and its header closes it.
        selector.dismiss = [this] { m_macros.closeListOnClickOutside(QPoint(-1, -1)); };
        controls.push_back(std::move(selector));
    }
    controls.push_back(clickingControl(kNewMacro, DrawnRole::Button, qs(texts.newMacro), click));
    controls.push_back(clickingControl(kDeleteMacro, DrawnRole::Button, qs(texts.deleteMacro), click));
    controls.push_back(clickingControl(kConfirmMacro, DrawnRole::Button, qs(texts.confirm), click));
    return controls;
}

}  // namespace qx17
