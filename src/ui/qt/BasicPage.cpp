/*
 * Draws the Basic Settings page from three models that are built on first use (key buttons,
 * performance, lighting), and turns clicks into model calls followed by partial repaints through
 * the host's canvas. A full paint first hands the model the current sensor type and decodes the
 * page's images. It then draws the headings, view buttons, hover buttons, report rate, DPI stages
 * and lighting values. A click first closes any open list it misses, then goes to the key column,
 * the performance controls and the lighting headers in turn, and the first that takes it ends the
 * search. The drop-down widgets are made and dropped by syncKeyLists and syncLightingLists to
 * mirror the models' open state, and their signals feed choices back into the models.
 */
#include "ui/qt/BasicPage.h"

#include "settings/SettingsRecord.h"
#include "skins/qt/SkinText.h"
#include "ui/AccessibleTexts.h"
#include "ui/ReportRateTable.h"
#include "ui/qt/CMemDC.h"
#include "ui/qt/ControlColors.h"
#include "ui/qt/DropDownList.h"
#include "ui/qt/MainWindowRegions.h"
#include "ui/qt/PngDrawing.h"

#include <QFontMetrics>

namespace qx17 {

using namespace basicpage;
using mainwindow::kTextButtonNormal;
using mainwindow::kTextButtonOver;

namespace {

// Skin image names the page draws; preloadedImages returns all of them, so preloadImages decodes
// each one before a click or hover needs it.
const QString kBoxNormal = QStringLiteral("/DropdownBox-normal.png");
const QString kBoxOver = QStringLiteral("/DropdownBox-over.png");
const QString kRateLight = QStringLiteral("/slider-RP-light.png");
const QString kRateDark = QStringLiteral("/slider-RP-dark.png");
const QString kStepLight = QStringLiteral("/slider-DPI-light.png");
const QString kStepDark = QStringLiteral("/slider-DPI-dark.png");
const QString kTickOff = QStringLiteral("/Pane.png");
const QString kTickOn = QStringLiteral("/PaneMakingTick.png");

// The scale labels sit left of stage 1's column; the sensors' own scales need
// a wider column than the default one.
constexpr int kScaleLabelRight = 544;
// Paired with kScaleLabelRight, a sensor-specific scale gets a 50-pixel label column (544 - 494)
// and the default scale gets 30 pixels (544 - 514).
constexpr int kWideScaleLabelLeft = 494;
constexpr int kScaleLabelLeft = 514;

// Converts each view through qs and keeps the order; the reserve sizes the list once for the known
// count.
QStringList toStringList(const std::vector<std::string_view>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (std::string_view text : texts) list << qs(text);
    return list;
}

// Copies the model's three channels straight into an opaque QColor.
QColor toColor(Rgb rgb) { return {rgb.red, rgb.green, rgb.blue}; }

// The font, made smaller where a text would not fit its field (a long
// translation, a combination of long key names), down to a size still readable.
QFont fittedFont(const QFont& font, const QString& text, int width) {
    // Floor for shrinking: a font at or below 10 pixels comes back unchanged even if the text
    // overflows. A font sized in points reports a pixel size of -1 in Qt, so it is never shrunk
    // either.
    constexpr int kSmallestPixels = 10;
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural <= width || font.pixelSize() <= kSmallestPixels) return font;
    QFont smaller = font;
    // Scales the pixel size by available over natural width, with integer division rounding down.
    // For example, a 16-pixel text 240 wide in a 180-wide field gives 16*180/240 = 12, and a
    // 14-pixel text 200 wide in 150 gives 10, which is the floor.
    smaller.setPixelSize(std::max(kSmallestPixels, font.pixelSize() * width / natural));
    return smaller;
}

}  // namespace

namespace basicpage {
// Only the parameter list's bottom depends on ledMode: mode 1 gives 374+173 = 547, mode 2 gives
// 467, and any other mode gives 577. A list value outside the switch falls through to an empty
// Region.
Region lightingListRect(LightingList list, int ledMode) {
    switch (list) {
        case LightingList::Mode: return {766, 347, 851, 407};
        case LightingList::Parameter: {
            const int length = ledMode == 1 ? 173 : ledMode == 2 ? 93 : 203;
            return {767, 377, 851, 374 + length};
        }
        case LightingList::Effect: return {766, 407, 851, 447};
    }
    return {};
}
}  // namespace basicpage

BasicPage::BasicPage(PageHost& host) : MainPage(host) {}

BasicPage::~BasicPage() = default;

// The models are made at first use: the window picks its language after the
// pages exist.
ButtonPage& BasicPage::buttons() {
    // Each accessor builds its model once and returns the same instance afterwards. The key model
    // takes the host's settings record, labels, texts, assignment dialogs and message sink as they
    // are at that first call.
    if (!m_buttons)
        m_buttons = std::make_unique<ButtonPage>(m_host.settings().record, m_host.labels(), *m_host.style().texts,
                                                 m_host.assignmentDialogs(), m_host.messages());
    return *m_buttons;
}

PerformanceControls& BasicPage::performance() {
    // The sensor type given here is only the starting one; paint passes the current type through
    // setSensorType on every full drawing.
    if (!m_performance)
        m_performance = std::make_unique<PerformanceControls>(m_host.settings().record, m_host.sensorType());
    return *m_performance;
}

LightingControls& BasicPage::lighting() {
    // Built from the texts current at first use, like the key model.
    if (!m_lighting) m_lighting = std::make_unique<LightingControls>(m_host.settings().record, *m_host.style().texts);
    return *m_lighting;
}

// Read from the current texts on each call, so the title follows a language change.
QString BasicPage::title() const { return qs(m_host.style().texts->basicSettings); }

// ---------------------------------------------------------------------------
// Drawing

void BasicPage::paint(CMemDC& dc) {
    SkinStyle& style = m_host.style();
    const UiTexts& texts = *style.texts;
    const QFont& font = style.fonts.normal;
    // A full drawing follows the sensor the mouse reports now.
    performance().setSensorType(m_host.sensorType());
    // Runs on every full paint, before anything is drawn.
    preloadImages();
    drawSkinText(dc, kKeySettingHeading, qs(texts.keySetting), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kReportRateHeading, qs(texts.reportRateSetting), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kDpiSettingHeading, qs(texts.dpiSetting), TextAlign::Centre, font, style.textColor);
    drawSkinText(dc, kDpiEffectHeading, qs(texts.dpiEffect), TextAlign::Centre, font, style.textColor);
    paintViewButtons(dc);
    // Each hover button is drawn in its normal state here: one per button box, whose callback
    // paints through paintBox, and the key Default button.
    for (const SkinButton& button : hoverButtons()) drawSkinButton(dc, style, button, false);
    paintReportRate(dc);
    paintDpiStages(dc);
    // Caption order matches LightingList order and kLightingCaptions; each caption is
    // right-aligned so it ends just before its value field.
    const std::array<std::string_view, 3> captions{texts.mode, texts.parameter, texts.effect};
    for (std::size_t i = 0; i < captions.size(); ++i)
        drawSkinText(dc, kLightingCaptions[i], qs(captions[i]), TextAlign::Right, font, style.textColor);
    paintLightingTexts(dc);
}

QStringList BasicPage::preloadedImages() {
    // The list is built fresh on each call; the two text-button names are converted from Latin-1.
    return {kBoxNormal,
            kBoxOver,
            kRateLight,
            kRateDark,
            kStepLight,
            kStepDark,
            kTickOff,
            kTickOn,
            QString::fromLatin1(kTextButtonNormal),
            QString::fromLatin1(kTextButtonOver)};
}

void BasicPage::preloadImages() {
    SkinImages& images = m_host.style().images;
    for (const QString& name : preloadedImages()) images.image(name);
}

// One button per box plus the key Default button, hence the reserve of kButtonBoxes + 1.
std::vector<SkinButton> BasicPage::hoverButtons() const {
    std::vector<SkinButton> buttons;
    buttons.reserve(kButtonBoxes + 1);
    for (int slot = 0; slot < kButtonBoxes; ++slot) {
        SkinButton box{buttonBox(slot), kBoxNormal, kBoxOver, {}};
        // The window draws the box through the page it asked (never a const one).
        auto* page = const_cast<BasicPage*>(this);
        // The lambda holds the page pointer and slot by value, so it may only be called while this
        // page lives.
        box.draw = [page, slot](CMemDC& dc, bool over) { page->paintBox(dc, slot, over); };
        buttons.push_back(std::move(box));
    }
    buttons.push_back({kKeyDefault, kTextButtonNormal, kTextButtonOver, qs(m_host.style().texts->keyDefault)});
    return buttons;
}

void BasicPage::paintBox(CMemDC& dc, int slot, bool over) {
    SkinStyle& style = m_host.style();
    const Region box = buttonBox(slot);
    DrawPngQuiet(&dc, style.images, over ? kBoxOver : kBoxNormal, box.left, box.top);
    // The first kBoxNumberWidth (20) pixels hold the one-based button number; the rest holds the
    // label, shrunk by fittedFont to the label's width.
    const Region number{box.left, box.top, box.left + kBoxNumberWidth, box.bottom};
    const Region label{box.left + kBoxNumberWidth, box.top, box.right, box.bottom};
    drawSkinText(dc, number, QString::number(slot + 1), TextAlign::Centre, style.fonts.normal, style.textColor);
    const QString text = QString::fromStdString(buttons().label(slot));
    drawSkinText(dc, label, text, TextAlign::Left, fittedFont(style.fonts.normal, text, label.width()),
                 style.textColor);
}

void BasicPage::paintViewButtons(CMemDC& dc) {
    SkinStyle& style = m_host.style();
    const ViewButtonTexts& captions = viewButtonTexts(style.language);
    const SkinButton modeA{kModeA, kTextButtonNormal, kTextButtonOver, qs(captions.modeA)};
    const SkinButton modeB{kModeB, kTextButtonNormal, kTextButtonOver, qs(captions.modeB)};
    // Mode B is drawn lit only when shownConfig is 2; any other value lights Mode A.
    const bool secondShown = buttons().shownConfig() == 2;
    drawSkinButton(dc, style, modeA, !secondShown);
    drawSkinButton(dc, style, modeB, secondShown);
}

void BasicPage::paintTopCentred(CMemDC& dc, const Region& rect, const QString& text) {
    // Slider values and stage numbers hang from the top of their rectangle.
    SkinStyle& style = m_host.style();
    const int lineHeight = QFontMetrics(style.fonts.normal).height();
    // The band is one font line tall from the top, clipped to the rectangle. For example, the
    // 20-pixel band under a rate slot with a 16-pixel line draws in the top 16 pixels.
    const Region line{rect.left, rect.top, rect.right, std::min(rect.bottom, rect.top + lineHeight)};
    drawSkinText(dc, line, text, TextAlign::Centre, style.fonts.normal, style.textColor);
}

void BasicPage::paintRatePosition(CMemDC& dc, int position, bool lit) {
    // position indexes the four-entry kRatePositions without a check, so callers keep it in 0..3.
    const Region& rect = kRatePositions[static_cast<std::size_t>(position)];
    DrawPngQuiet(&dc, m_host.style().images, lit ? kRateLight : kRateDark, rect.left, rect.top);
}

void BasicPage::paintReportRate(CMemDC& dc) {
    // Only the position equal to litRatePosition is lit; a value outside 0..3 leaves all four
    // dark.
    const int lit = performance().litRatePosition();
    for (int position = 0; position < kReportRatePositions; ++position) {
        paintRatePosition(dc, position, position == lit);
        const Region& rect = kRatePositions[static_cast<std::size_t>(position)];
        // Each rate label sits in a 20-pixel band that starts 10 pixels below its slot.
        paintTopCentred(dc, {rect.left, rect.bottom + 10, rect.right, rect.bottom + 30},
                        qs(kReportRateLabels[static_cast<std::size_t>(position)]));
    }
}

void BasicPage::paintDpiStages(CMemDC& dc) {
    SkinStyle& style = m_host.style();
    const DpiScale& scale = performance().scale();
    const int labelLeft = scale.sensorSpecific ? kWideScaleLabelLeft : kScaleLabelLeft;
    // Scale labels sit beside stage 0's step rows; i + 1 because steps are numbered from 1 at the
    // bottom.
    for (int i = 0; i < scale.stepCount(); ++i) {
        const Region step = dpiStep(0, i + 1);
        drawSkinText(dc, {labelLeft, step.top, kScaleLabelRight, step.bottom},
                     qs(scale.labels[static_cast<std::size_t>(i)]), TextAlign::Right, style.fonts.normal,
                     style.textColor);
    }
    const ViewButtonTexts& captions = viewButtonTexts(style.language);
    drawSkinText(dc, kSelectCaption, qs(captions.select), TextAlign::Right, style.fonts.normal, style.textColor);
    drawSkinText(dc, kColorCaption, qs(captions.color), TextAlign::Right, style.fonts.normal, style.textColor);
    // Per stage: the step column, the tick box, the colour swatch, then the stage number 5 pixels
    // below the tick box.
    for (int stage = 0; stage < static_cast<int>(kDpiStages); ++stage) {
        paintDpiColumn(dc, stage);
        paintTickBox(dc, stage);
        paintSwatch(dc, stage);
        const Region tick = dpiTickBox(stage);
        paintTopCentred(dc, {tick.left, tick.bottom + 5, tick.right, tick.bottom + 30}, QString::number(stage + 1));
    }
}

void BasicPage::paintDpiColumn(CMemDC& dc, int stage) {
    SkinImages& images = m_host.style().images;
    // Steps 1..lit are drawn light and the rest dark. For example, lit 5 on a 12-step scale lights
    // steps 1-5 and darkens 6-12. Only the current scale's steps are drawn.
    const int lit = performance().litSteps(stage);
    for (int step = 1; step <= performance().stepCount(); ++step) {
        const Region rect = dpiStep(stage, step);
        DrawPngQuiet(&dc, images, step <= lit ? kStepLight : kStepDark, rect.left, rect.top);
    }
}

void BasicPage::paintTickBox(CMemDC& dc, int stage) {
    const Region rect = dpiTickBox(stage);
    DrawPngQuiet(&dc, m_host.style().images, performance().stageEnabled(stage) ? kTickOn : kTickOff, rect.left,
                 rect.top);
}

void BasicPage::paintSwatch(CMemDC& dc, int stage) {
    QPainter* painter = dc.painter();
    // Without a painter the swatch is neither filled nor marked.
    if (!painter) return;
    const QRect rect = dpiSwatch(stage).rect();
    painter->fillRect(rect, toColor(performance().stageColour(stage)));
    // This fill goes straight through the painter, so the area is passed to markDrawn here, as
    // paintLightingTexts also does.
    dc.markDrawn(rect);
}

void BasicPage::paintLightingTexts(CMemDC& dc) {
    SkinStyle& style = m_host.style();
    const LightingDisplay shown = lighting().display();
    const std::array<std::string_view, 3> values{shown.mode, shown.parameter, shown.effect};
    // The value fields are dark panels with the skin's text colour.
    const QColor background = controlPalette(ControlKind::DarkStatic, style.textColor).color(QPalette::Window);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The panel is filled only when a painter exists; the text is drawn either way.
        if (QPainter* painter = dc.painter()) {
            painter->fillRect(kLightingTexts[i].rect(), background);
            dc.markDrawn(kLightingTexts[i].rect());
        }
        const QString text = qs(values[i]);
        // Fitting to the width minus 2 keeps the text clear of the panel's edges.
        drawSkinText(dc, kLightingTexts[i], text, TextAlign::Centre,
                     fittedFont(style.fonts.normal, text, kLightingTexts[i].width() - 2), style.textColor);
    }
}

// ---------------------------------------------------------------------------
// Clicks

bool BasicPage::click(QPoint point) {
    // Closing first lets the later handlers act on models whose lists already reflect the miss.
    // The || chain stops at the first handler that takes the click.
    closeListsMissing(point);
    return clickKeyColumn(point) || clickPerformance(point) || clickLighting(point);
}

void BasicPage::closeListsMissing(QPoint point) {
    // The open function list survives a click inside itself or on the box that opened it, so a
    // click on that box still reaches clickBox.
    if (const auto open = buttons().openList()) {
        if (!functionListRect(*open).contains(point) && !buttonBox(*open).contains(point)) buttons().closeLists();
    }
    for (int i = 0; i < kLightingLists; ++i) {
        const auto list = static_cast<LightingList>(i);
        // A lighting list survives a click on its header or inside its list, whose rectangle
        // follows the current ledMode.
        if (lighting().isOpen(list) && !kLightingHeaders[static_cast<std::size_t>(i)].contains(point) &&
            !lightingListRect(list, m_host.settings().record.ledMode).contains(point))
            lighting().close(list);
    }
    // The widgets are brought in line after the models have closed their lists.
    syncKeyLists();
    syncLightingLists();
}

bool BasicPage::clickKeyColumn(QPoint point) {
    if (kModeA.contains(point) || kModeB.contains(point)) {
        // Mode A passes 0 to showKeyConfig and Mode B passes 1.
        redrawKeyColumn(buttons().showKeyConfig(kModeA.contains(point) ? 0 : 1));
        return true;
    }
    if (kKeyDefault.contains(point)) {
        redrawKeyColumn(buttons().restoreDefaults());
        return true;
    }
    // The first box containing the point takes the click; syncKeyLists then makes or drops the
    // function list to match the model.
    for (int slot = 0; slot < kButtonBoxes; ++slot) {
        if (!buttonBox(slot).contains(point)) continue;
        redrawKeyColumn(buttons().clickBox(slot));
        syncKeyLists();
        return true;
    }
    return false;
}

bool BasicPage::clickPerformance(QPoint point) {
    PerformanceControls& controls = performance();
    for (int position = 0; position < kReportRatePositions; ++position) {
        if (!kRatePositions[static_cast<std::size_t>(position)].contains(point)) continue;
        // Only when clickReportRate names the position that went dark are both positions
        // repainted; even a click that changes nothing returns true, so no later test sees the
        // point.
        if (const auto darkened = controls.clickReportRate(position)) {
            m_host.repaintThroughCanvas([&](CMemDC& dc) {
                paintRatePosition(dc, *darkened, false);
                paintRatePosition(dc, position, true);
            });
        }
        return true;
    }
    for (int stage = 0; stage < static_cast<int>(kDpiStages); ++stage) {
        if (!dpiTickBox(stage).contains(point)) continue;
        // A refused tick repaints nothing; otherwise both the tick box and the stage's step column
        // are repainted.
        if (controls.clickTick(stage) != TickResult::Refused) {
            m_host.repaintThroughCanvas([&](CMemDC& dc) {
                paintTickBox(dc, stage);
                paintDpiColumn(dc, stage);
            });
        }
        return true;
    }
    for (int stage = 0; stage < static_cast<int>(kDpiStages); ++stage) {
        if (!dpiSwatch(stage).contains(point)) continue;
        // The host's colour chooser is passed to the model; the swatch is repainted only when
        // clickSwatch reports a change.
        if (controls.clickSwatch(stage, m_host.colourChooser()))
            m_host.repaintThroughCanvas([&](CMemDC& dc) { paintSwatch(dc, stage); });
        return true;
    }
    // The lighting headers come before the steps in the page's order; they do
    // not overlap, so the steps can be tested here.
    for (int stage = 0; stage < static_cast<int>(kDpiStages); ++stage) {
        // Steps are hit-tested up to kMaxDpiSteps whatever the current scale's count; clickStep
        // decides whether the step applies.
        for (int step = 1; step <= kMaxDpiSteps; ++step) {
            if (!dpiStep(stage, step).contains(point)) continue;
            if (controls.clickStep(stage, step))
                m_host.repaintThroughCanvas([&](CMemDC& dc) { paintDpiColumn(dc, stage); });
            return true;
        }
    }
    return false;
}

bool BasicPage::clickLighting(QPoint point) {
    for (int i = 0; i < kLightingLists; ++i) {
        if (!kLightingHeaders[static_cast<std::size_t>(i)].contains(point)) continue;
        // Value texts repaint only when clickHeader reports a change; the widgets are synced
        // either way, since a header click may open or close its list.
        if (lighting().clickHeader(static_cast<LightingList>(i)))
            m_host.repaintThroughCanvas([&](CMemDC& dc) { paintLightingTexts(dc); });
        syncLightingLists();
        return true;
    }
    return false;
}

void BasicPage::redrawKeyColumn(const KeyColumnChange& change) {
    // An empty change repaints nothing; changed boxes are redrawn in their normal, not hovered,
    // state.
    if (!change.any()) return;
    m_host.repaintThroughCanvas([&](CMemDC& dc) {
        if (change.viewButtons) paintViewButtons(dc);
        for (int slot = 0; slot < kButtonBoxes; ++slot)
            if (change.box(slot)) paintBox(dc, slot, false);
    });
}

void BasicPage::destroyControls() {
    // Only models that exist are closed here, but the two sync calls that follow go through
    // buttons() and lighting(), which build any missing model.
    if (m_buttons) m_buttons->closeLists();
    if (m_lighting) m_lighting->closeAll();
    syncKeyLists();
    syncLightingLists();
}

// ---------------------------------------------------------------------------
// Lists

DropDownList* BasicPage::makeList(const Region& rect, const QStringList& entries) {
    SkinStyle& style = m_host.style();
    // The list is a child of the host widget, with the drop-down palette built from the skin's
    // text colour.
    auto* list = new DropDownList(m_host.hostWidget(), rect, entries, style.fonts.normal,
                                  controlPalette(ControlKind::DropDownList, style.textColor));
    // Rows shrink to the list's height where the font allows, so a list that
    // the page sized for all its entries shows them without a scroll bar.
    const int available = list->viewport()->height();
    const int natural = list->sizeHintForRow(0);
    // Row height is the viewport height split by the entry count. For example, a 270-pixel
    // viewport with 15 entries gives 18; with a natural row of 20 the rows become 18 if the font's
    // line height fits in 18. An empty list keeps the natural height.
    const int fitted = entries.isEmpty() ? natural : available / static_cast<int>(entries.size());
    const int rowHeight = std::min(natural, fitted);
    // Rows never shrink below one text line; when they would have to, they stay natural and the
    // list scrolls.
    if (rowHeight < natural && rowHeight >= QFontMetrics(style.fonts.normal).height()) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSizeHint(QSize(list->viewport()->width(), rowHeight));
    }
    return list;
}

void BasicPage::dropList(QPointer<DropDownList>& list) {
    // A null pointer, because the list was never made or is already gone, leaves nothing to do.
    if (!list) return;
    // The list may be the sender of the signal being handled: it goes once that returns.
    list->hide();
    list->deleteLater();
    // Clearing the pointer lets the next sync create a fresh list.
    list = nullptr;
}

void BasicPage::syncKeyLists() {
    ButtonPage& model = buttons();
    const auto open = model.openList();
    // The sub-list is dropped whenever the model reports it closed.
    if (!model.dpiSubListOpen()) dropList(m_dpiSubList);
    // When the function list belongs to another slot or no list is open, the sub-list is dropped
    // first, then the function list it hangs from.
    if (m_functionList && (!open || *open != m_functionListSlot)) {
        dropList(m_dpiSubList);
        dropList(m_functionList);
    }
    // Together with the drop above, one call can move the list from one slot to another: the old
    // list is dropped and a new one is made under the newly open slot.
    if (open && !m_functionList) {
        const auto texts = functionListTexts(*m_host.style().texts);
        m_functionList = makeList(functionListRect(*open), toStringList({texts.begin(), texts.end()}));
        m_functionListSlot = *open;
        // Named after the box that opened it, the list starts at its function.
        const SettingsRecord& record = m_host.settings().record;
        const KeyConfig& shown = model.shownConfig() == 2 ? record.keyConfig2 : record.keyConfig1;
        // The list starts at the function that the shown configuration holds for this slot.
        m_functionList->setCurrentEntry(shown.functionKind[static_cast<std::size_t>(*open)]);
        m_functionList->setAccessibleName(qs(accessibleTexts(m_host.style().language).buttonBox)
                                              .arg(*open + 1)
                                              .arg(QString::fromStdString(model.label(*open))));
        // The list is the context object of each connection, so the connections end when the list
        // is deleted.
        QObject::connect(m_functionList, &DropDownList::hovered, m_functionList,
                         [this](int row) { onFunctionHovered(row); });
        QObject::connect(m_functionList, &DropDownList::chosen, m_functionList,
                         [this](int row, const QString&) { onFunctionChosen(row); });
    }
    if (m_functionList && model.dpiSubListOpen() && !m_dpiSubList) {
        // Beside the "DPI Switch" entry: its right edge and top edge.
        const QRect entry =
            m_functionList->visualItemRect(m_functionList->item(static_cast<int>(FunctionKind::DpiSwitch)));
        // Maps the entry's top-right corner, moved one pixel right, from the list's viewport into
        // host-widget coordinates.
        const QPoint corner = m_functionList->viewport()->mapTo(m_host.hostWidget(), entry.topRight() + QPoint(1, 0));
        const Region rect{corner.x(), corner.y(), corner.x() + kDpiSubListWidth, corner.y() + kDpiSubListHeight};
        QStringList entries;
        for (std::string_view text : kDpiActionTexts) entries << qs(text);
        m_dpiSubList = makeList(rect, entries);
        m_dpiSubList->setAccessibleName(qs(m_host.style().texts->dpiSwitch));
        QObject::connect(m_dpiSubList, &DropDownList::chosen, m_dpiSubList,
                         [this](int row, const QString&) { onDpiActionChosen(row); });
    }
}

void BasicPage::syncLightingLists() {
    LightingControls& model = lighting();
    for (int i = 0; i < kLightingLists; ++i) {
        const auto list = static_cast<LightingList>(i);
        QPointer<DropDownList>& widget = m_lightingLists[static_cast<std::size_t>(i)];
        // Closed: the widget is dropped. Open with no widget: one is built. Open with a widget: it
        // is left as it is.
        if (!model.isOpen(list)) {
            dropList(widget);
        } else if (!widget) {
            const QStringList entries = toStringList(model.entries(list));
            widget = makeList(lightingListRect(list, m_host.settings().record.ledMode), entries);
            // Named and started like the header that opened it.
            const LightingDisplay shown = model.display();
            const UiTexts& texts = *m_host.style().texts;
            const std::array<std::string_view, 3> captions{texts.mode, texts.parameter, texts.effect};
            const std::array<std::string_view, 3> values{shown.mode, shown.parameter, shown.effect};
            const auto index = static_cast<std::size_t>(i);
            // indexOf gives -1 when the shown value is not among the entries, and that -1 is
            // passed on to setCurrentEntry.
            widget->setCurrentEntry(static_cast<int>(entries.indexOf(qs(values[index]))));
            widget->setAccessibleName(qs(accessibleTexts(m_host.style().language).captionValue)
                                          .arg(qs(captions[index]).trimmed(), qs(values[index])));
            QObject::connect(widget, &DropDownList::chosen, widget,
                             [this, list](int row, const QString&) { onLightingChosen(list, row); });
        }
    }
}

void BasicPage::onFunctionHovered(int row) {
    // The model learns the hovered row first; the sync after it may open or drop the DPI sub-list
    // to match.
    buttons().hoverFunction(row);
    syncKeyLists();
}

void BasicPage::onFunctionChosen(int row) {
    // A dialog may run modally here; the list stays until the choice is made.
    const KeyColumnChange change = buttons().chooseFunction(row);
    // The widgets are synced to the model before the key column is repainted.
    syncKeyLists();
    redrawKeyColumn(change);
}

void BasicPage::onDpiActionChosen(int row) {
    const KeyColumnChange change = buttons().chooseDpiAction(row);
    // Same order as onFunctionChosen: apply the choice, sync the lists, then repaint what changed.
    syncKeyLists();
    redrawKeyColumn(change);
}

void BasicPage::onLightingChosen(LightingList list, int row) {
    // The lists follow the model's open state after the choice; the value texts repaint only when
    // the choice changed something.
    const bool changed = lighting().choose(list, row);
    syncLightingLists();
    if (changed) m_host.repaintThroughCanvas([&](CMemDC& dc) { paintLightingTexts(dc); });
}

}  // namespace qx17
