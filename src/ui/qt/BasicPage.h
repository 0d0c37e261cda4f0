#pragma once
// The "Basic Settings" page: the key column (seven button boxes with their
// function lists, the "Mode A" / "Mode B" view buttons and the key "Default"
// button), the report rate, the four DPI stages and the DPI lighting effect.
// What a click does lives in the models (ButtonPage, PerformanceControls,
// LightingControls); this page draws their state and forwards clicks to them.
// Drop-down lists exist only while open.

#include "buttons/ButtonPage.h"
#include "ui/LightingControls.h"
#include "ui/PerformanceControls.h"
#include "ui/qt/DropDownList.h"
#include "ui/qt/MainPage.h"

#include <QStringList>

#include <QPointer>

#include <array>
#include <memory>

namespace qx17 {

namespace basicpage {
inline constexpr Region kModeA = region(skin::basic::kModeA);
inline constexpr Region kModeB = region(skin::basic::kModeB);
inline constexpr Region kKeyDefault = region(skin::basic::kKeyDefault);
inline constexpr Region kKeySettingHeading = region(skin::basic::kKeyHeading);
inline constexpr Region kReportRateHeading = region(skin::basic::kRateHeading);
inline constexpr Region kDpiSettingHeading = region(skin::basic::kDpiHeading);
inline constexpr Region kDpiEffectHeading = region(skin::basic::kLightHeading);

// Key column, slot 0..6 (button 1..7).
constexpr Region buttonBox(int slot) {
    const Region first = region(skin::basic::kKeyBox1);
    const int down = skin::basic::kKeyBoxPitch * slot;
    return {first.left, first.top + down, first.right, first.bottom + down};
}
constexpr Region functionListRect(int slot) { return {252, 221 + 23 * slot, 463, 491 + 23 * slot}; }
inline constexpr int kBoxNumberWidth = 20;
inline constexpr int kDpiSubListWidth = 60;
inline constexpr int kDpiSubListHeight = 80;

// Report rate, position 0..3.
inline constexpr std::array<Region, 4> kRatePositions{
    region(skin::basic::kRateSlots[0]), region(skin::basic::kRateSlots[1]), region(skin::basic::kRateSlots[2]),
    region(skin::basic::kRateSlots[3])};

// DPI stages, stage 0..3; step 1..12 from the bottom.
// Each is 16 x 16 in the stage's column.
constexpr Region dpiCell(int stage, int top) {
    const int left = skin::basic::kDpiColumnLeft + skin::basic::kDpiColumnPitch * stage;
    return {left, top, left + 16, top + 16};
}
constexpr Region dpiTickBox(int stage) { return dpiCell(stage, skin::basic::kDpiTickTop); }
constexpr Region dpiSwatch(int stage) { return dpiCell(stage, skin::basic::kDpiSwatchTop); }
constexpr Region dpiStep(int stage, int step) {
    return dpiCell(stage, skin::basic::kDpiStepBottomTop - skin::basic::kDpiStepPitch * (step - 1));
}
inline constexpr Region kSelectCaption{494, 541, 544, 557};
inline constexpr Region kColorCaption{494, 523, 544, 539};

// Lighting, in LightingList order: headers, value texts and captions.
inline constexpr std::array<Region, 3> kLightingHeaders{region(skin::basic::kLightHeaders[0]),
                                                        region(skin::basic::kLightHeaders[1]),
                                                        region(skin::basic::kLightHeaders[2])};
inline constexpr std::array<Region, 3> kLightingTexts{Region{767, 330, 835, 344}, Region{767, 360, 835, 374},
                                                      Region{767, 390, 835, 404}};
inline constexpr std::array<Region, 3> kLightingCaptions{Region{697, 330, 757, 344}, Region{697, 360, 757, 374},
                                                         Region{697, 390, 757, 404}};
// The list under a header; the parameter list's length depends on the mode.
Region lightingListRect(LightingList list, int ledMode);
}  // namespace basicpage

class BasicPage final : public MainPage {
public:
    explicit BasicPage(PageHost& host);
    ~BasicPage() override;

    int number() const override { return 1; }
    static QString background() { return QStringLiteral("/BasicSet2.png"); }
    QString backgroundImage() const override { return background(); }
    // The images preloadImages() decodes (besides the background and the buttons of every page).
    static QStringList preloadedImages();
    QString title() const override;
    void paint(CMemDC& dc) override;
    std::vector<SkinButton> hoverButtons() const override;
    bool click(QPoint point) override;
    void destroyControls() override;
    std::vector<DrawnControl> drawnControls(const std::function<void(QPoint)>& click) override;

    // The open lists (null when closed), for the window's tests.
    DropDownList* functionList() const { return m_functionList; }
    DropDownList* dpiSubList() const { return m_dpiSubList; }
    DropDownList* lightingList(LightingList list) const { return m_lightingLists[static_cast<std::size_t>(list)]; }

private:
    ButtonPage& buttons();
    PerformanceControls& performance();
    LightingControls& lighting();

    void paintViewButtons(CMemDC& dc);
    void paintBox(CMemDC& dc, int slot, bool over);
    void paintReportRate(CMemDC& dc);
    void paintRatePosition(CMemDC& dc, int position, bool lit);
    void paintDpiStages(CMemDC& dc);
    void paintDpiColumn(CMemDC& dc, int stage);
    void paintTickBox(CMemDC& dc, int stage);
    void paintSwatch(CMemDC& dc, int stage);
    void paintLightingTexts(CMemDC& dc);
    void paintTopCentred(CMemDC& dc, const Region& rect, const QString& text);
    // Decodes every image the page may draw later, so no click or hover decodes a file.
    void preloadImages();

    bool clickKeyColumn(QPoint point);
    bool clickPerformance(QPoint point);
    bool clickLighting(QPoint point);
    void closeListsMissing(QPoint point);
    void redrawKeyColumn(const KeyColumnChange& change);

    // The list widgets follow the models' open state.
    void syncKeyLists();
    void syncLightingLists();
    DropDownList* makeList(const Region& rect, const QStringList& entries);
    static void dropList(QPointer<DropDownList>& list);
    void onFunctionHovered(int row);
    void onFunctionChosen(int row);
    void onDpiActionChosen(int row);
    void onLightingChosen(LightingList list, int row);

    std::unique_ptr<ButtonPage> m_buttons;
    std::unique_ptr<PerformanceControls> m_performance;
    std::unique_ptr<LightingControls> m_lighting;
    QPointer<DropDownList> m_functionList;
    int m_functionListSlot = -1;
    QPointer<DropDownList> m_dpiSubList;
    std::array<QPointer<DropDownList>, kLightingLists> m_lightingLists;
};

}  // namespace qx17
