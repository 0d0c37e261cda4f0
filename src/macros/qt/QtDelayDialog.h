#pragma once
// The delay dialog the macro editor opens, as a Qt dialog over the main
// window in its current skin and language.

#include "macros/DelayDialog.h"

class QWidget;

namespace qx17 {

class MessageSink;
struct SkinStyle;

class QtDelayDialog final : public DelayDialog {
public:
    explicit QtDelayDialog(MessageSink& messages) : m_messages(messages) {}
    void attach(QWidget* parent, SkinStyle& style) {
        m_parent = parent;
        m_style = &style;
    }
    std::optional<DelayEntry> askDelay() override;

private:
    MessageSink& m_messages;
    QWidget* m_parent = nullptr;
    SkinStyle* m_style = nullptr;
};

}  // namespace qx17
