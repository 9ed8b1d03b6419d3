#pragma once
#include "platform/views/View.h"

#include <QStringList>
#include <functional>

class Button;
class ScrollView;
class ViewController;

// The room menu: covers the screen, clear, and drops its panel open from
// the menu button's corner: bet records, rules of play, trend chart and,
// for room owners, the muted members. A choice or a touch beside the
// panel closes it, and the cover removes itself.
class ChatCoverView : public View {
    Q_OBJECT
public:
    // The items by the member record's owner flag.
    explicit ChatCoverView(const QRectF &frame);

    enum ItemTag { RecordsTag = 100, RulesTag = 101, TrendChartTag = 102, MutedTag = 103 };
    static constexpr qreal panelWidth = 126;
    // 202 points with the owner's item, 158 without it.
    qreal panelHeight() const;

    QStringList itemImgNormalArr;
    QStringList itemImgLightArr;
    bool IsRoomOwner = false;
    // How the room opens a screen the menu made.
    std::function<void(ViewController *screen)> jump;
    // Told when the menu closes.
    std::function<void(bool expanded)> expand;
    qint64 lottryID = 0;
    ScrollView *contenView = nullptr;

    void buildContentView();
    void itemBtnClick(Button *button);
    // The item buttons in menu order.
    QList<Button *> itemButtons() const { return m_itemButtons; }

protected:
    void layoutSubviews() override;
    void touchBegan(const Touch &touch) override;

private:
    // Tells `expand`, shrinks the panel to `scale` into the button's corner and removes the cover.
    void close(qreal scale);

    QList<Button *> m_itemButtons;
    bool m_closing = false;
};
