#pragma once
#include "platform/views/View.h"

#include <QStringList>
#include <functional>

class Button;

// The platform's own alert: a card with a title, a message and buttons,
// centred over the key window on a dimmed background that takes every
// touch. Two buttons sit side by side, other counts one under another.
// A press closes the alert, then tells onButton the button's index. An
// alert without buttons closes on a tap anywhere, telling onButton -1.
class SystemAlert : public View {
    Q_OBJECT
public:
    using OnButton = std::function<void(int index)>;

    static SystemAlert *show(const QString &title, const QString &message, const QStringList &buttons,
                             OnButton onButton = {});

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QList<Button *> buttons() const { return m_buttons; }
    // Closes the alert as if button `index` was pressed.
    void press(int index);

    QAccessible::Role accessibilityRole() const override { return QAccessible::AlertMessage; }
    QString accessibilityLabel() const override { return m_title; }

protected:
    void touchEnded(const Touch &touch) override;

private:
    SystemAlert(const QString &title, const QString &message, OnButton onButton);
    void build(const QStringList &buttons);

    QString m_title;
    QString m_message;
    QList<Button *> m_buttons;
    OnButton m_onButton;
    bool m_closing = false;
};
