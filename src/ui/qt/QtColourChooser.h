#pragma once
// The desktop's colour chooser: Qt's colour dialog, modal over the window.

#include "ui/ColourChooser.h"

class QWidget;

namespace qx17 {

class QtColourChooser final : public ColourChooser {
public:
    explicit QtColourChooser(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    std::optional<Rgb> chooseColour(Rgb initial) override;

private:
    QWidget* m_parent;
};

}  // namespace qx17
