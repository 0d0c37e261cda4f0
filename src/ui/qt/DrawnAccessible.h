#pragma once
// The accessible objects of a skinned window: the window lists the controls
// its KeyboardNavigator knows as children before its real child widgets, and
// each drawn control answers with its role, name, state, value and actions.
// Installed once as an accessibility factory for every widget that owns a
// navigator.

#include <QAccessibleWidget>

namespace qx17 {

class KeyboardNavigator;

// Makes sure the factory is installed (idempotent).
void installDrawnAccessibleFactory();

class DrawnWindowAccessible final : public QAccessibleWidget {
public:
    explicit DrawnWindowAccessible(QWidget* window);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

private:
    KeyboardNavigator* navigator() const;
};

class DrawnControlAccessible final : public QAccessibleInterface,
                                     public QAccessibleActionInterface,
                                     public QAccessibleValueInterface {
public:
    DrawnControlAccessible(KeyboardNavigator& navigator, int ordinal);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // QAccessibleValueInterface (sliders)
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

private:
    QPointer<KeyboardNavigator> m_navigator;
    int m_ordinal;
};

}  // namespace qx17
