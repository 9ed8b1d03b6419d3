#pragma once
#include "platform/views/View.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class Button;

// The platform's action sheet: a panel that rises from the bottom of the
// key window over a dimmed background, with an optional title and a group
// of buttons, and the cancel button set apart below them. A press lowers
// the sheet, then tells onChoice the index of the chosen action in the list
// it was shown with; a tap on the background counts as the cancel action
// (-1 when there is none). While a sheet is on screen, coming up or going
// down, another one is not shown.
class ActionSheet : public View {
    Q_OBJECT
public:
    enum class Role { Default, Destructive, Cancel };
    struct Action {
        QString title;
        Role role = Role::Default;
        // Left invalid, the role's own colour.
        QColor titleColor = {};
    };
    using OnChoice = std::function<void(int index)>;

    // Null (and nothing shown, onChoice never called) while another sheet is up.
    // The first Cancel action is the one set apart; further ones stay in the group.
    static ActionSheet *show(const QString &title, const QList<Action> &actions, OnChoice onChoice = {});
    static bool isSheetUp();

    QString title() const { return m_title; }
    // The buttons in the order of the actions.
    QList<Button *> buttons() const { return m_buttons; }
    int cancelIndex() const { return m_cancelIndex; }
    // Lowers the sheet as if action `index` was chosen.
    void press(int index);

protected:
    void touchEnded(const Touch &touch) override;

private:
    ActionSheet(const QString &title, OnChoice onChoice);
    void build(const QList<Action> &actions);
    Button *addButton(View *card, const Action &action, int index, qreal top);
    QRectF panelFrameAt(qreal top) const;

    QString m_title;
    OnChoice m_onChoice;
    QList<Button *> m_buttons;
    View *m_panel = nullptr;
    int m_cancelIndex = -1;
    bool m_closing = false;
};
