#pragma once
#include "platform/outside/SharingClient.h"
#include "platform/views/View.h"

#include <QList>
#include <functional>

class Button;

// The sharing client's simple sheet: over black at 50 % opacity, a white
// panel rises from the bottom with one item per target (its picture and
// its name in the 12-point system font) and a cancel label below them. A
// tap on an item lowers the sheet and tells onTarget; the cancel label and
// a tap on the dim background only lower it.
class ShareSheet : public View {
    Q_OBJECT
public:
    using Target = SharingClient::ShareTarget;
    using OnTarget = std::function<void(Target target)>;

    static ShareSheet *show(const QList<Target> &targets, OnTarget onTarget);

    // The items in the order of the targets, and the cancel label.
    const QList<Button *> &items() const { return m_items; }
    Button *cancelButton() const { return m_cancel; }

protected:
    void touchEnded(const Touch &touch) override;

private:
    explicit ShareSheet(OnTarget onTarget);
    void build(const QList<Target> &targets);
    void close(const std::function<void()> &afterwards);
    QRectF panelFrameAt(qreal top) const;

    OnTarget m_onTarget;
    View *m_panel = nullptr;
    QList<Button *> m_items;
    Button *m_cancel = nullptr;
    bool m_closing = false;
};
