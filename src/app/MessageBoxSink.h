#pragma once
// The program's own messages as message boxes.

#include "common/MessageSink.h"

class QWidget;

namespace qx17 {

class MessageBoxSink final : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void show(const Message& message) override;

private:
    QWidget* m_parent;
};

}  // namespace qx17
