#pragma once
// The fire-key dialog: the key or mouse button a button repeats (a drop-down
// list of the fire-key list), how fast (5..255, smaller is faster) and how
// often (0..255, 0 = until the button is released). Both fields take digits
// only; the speed is checked when its field loses the focus, the count on
// every change, and a value out of range is replaced silently.

#include "ui/qt/AssignmentDialogFrame.h"
#include "ui/qt/DialogDropDown.h"

#include <QLineEdit>

#include <cstdint>

namespace qx17 {

class CFireKeyDialog final : public AssignmentDialogFrame {
    Q_OBJECT
public:
    static constexpr Region kKeyDisplay = dropDownDisplay(skin::dialog::kFireKey);
    static constexpr Region kKeyArea = region(skin::dialog::kFireKey.area);
    static constexpr Region kKeyList{49, 87, 132, 257};
    static constexpr Region kSpeedRect = region(skin::dialog::kFireSpeed);
    static constexpr Region kCountRect = region(skin::dialog::kFireCount);
    static constexpr Region kSpeedExplanation = region(skin::dialog::kFireSpeedText);
    static constexpr Region kCountExplanation = region(skin::dialog::kFireCountText);

    explicit CFireKeyDialog(const DialogSkin& skin);

    int keyPosition() const { return m_keys ? m_keys->position() : 0; }
    QString keyText() const { return m_keys ? m_keys->text() : QStringLiteral("A"); }
    std::uint8_t speed() const { return m_speed; }
    std::uint8_t count() const { return m_count; }

    DialogDropDown* keys() const { return m_keys; }
    QLineEdit* speedField() const { return m_speedField; }
    QLineEdit* countField() const { return m_countField; }

    // OK takes the speed as shown: a speed typed but never left is checked first.
    void accept() override;

protected:
    std::vector<DrawnControl> keyboardControls() override;
    void paintContent(CMemDC& dc) override;
    void closeListsMissedBy(QPoint point) override;
    void clickContent(QPoint point) override;
    void wheelTurned(int delta) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeNumberField(const Region& rect, const QString& text);
    void speedFieldLeft();
    void countChanged(const QString& text);
    void setFieldsEnabled(bool enabled);

    DialogDropDown* m_keys = nullptr;
    QLineEdit* m_speedField = nullptr;
    QLineEdit* m_countField = nullptr;
    std::uint8_t m_speed = 32;
    std::uint8_t m_count = 1;
    QString m_speedLabel, m_countLabel, m_speedExplanation, m_countExplanation;
};

}  // namespace qx17
