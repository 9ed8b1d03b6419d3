#pragma once
#include "betting/PlayModel.h"
#include "platform/core/Dispatch.h"
#include "platform/views/ImageView.h"
#include "ui/LatestRequest.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

class AFHttpRequestManager;
class Button;
class Label;

// What the three bet pickers of the betting panel share: the page's picture,
// title, title icon and caption, its rules in cell order, the one highlight
// and the block told of the rule that becomes current. Rule i is cell i.
// A page's rules are read on a worker; a later fill (from the room's odds or
// from a rule list) supersedes one still under way, whose rules are dropped.
class BetPickerPage : public ImageView {
    Q_OBJECT
public:
    using TouZhuBlock = std::function<void(const PlayModel &rule)>;

    // The room's grade id, sent as roomid by getPlayWithUrl.
    void setRoomID(qint64 roomID) { m_roomID = roomID; }
    qint64 roomID() const { return m_roomID; }
    void setTouZhuBlock(TouZhuBlock block) { touZhuBlock = std::move(block); }

    const QList<PlayModel> &dataArr() const { return m_dataArr; }
    // A fill's rules are being read or asked for.
    bool isFilling() const { return m_filling.isUnderWay(); }
    // The rule made current last (by the fill or a tap); none before.
    const std::optional<PlayModel> &currentRule() const { return m_current; }
    Label *winnumber() const { return m_winnumber; }
    ImageView *cellImg() const { return m_cellImg; }
    // The button of cell `index`, or nullptr when the page has no such cell.
    Button *cellButton(int index) const;

    // The action of every cell button.
    virtual void cellBtnClick(Button *button);
    // Asks the rules of the play kind `playId` and fills the page from a reply with flag 1.
    void getPlayWithUrl(const QString &playId);

    static constexpr int firstCellTag = 100;
    // The page's width: the screen's width less the panel's margins.
    static qreal pageWidth();

protected:
    struct Look {
        QString background;
        QString title;
        QString titleIcon;
        QString captionFormat;  // "%1" is the rule's WinNumber
        int oddsDecimals = 1;
        int cells = 0;  // the most rules the page shows
    };
    BetPickerPage(const QRectF &frame, const Look &look, QWidget *parent);

    // Fills the page from a play-kind entry's "OddsList".
    void fillFromEntry(const QJsonValue &entry);
    // Shows the names and odds texts of the rules the page has cells for
    // (name texts are "%@" of Name); dataArr() holds every rule.
    virtual void showRules(const QStringList &names, const QStringList &odds) = 0;
    // The caption for `rule`, made current by a tap when `tapped`.
    virtual QString captionFor(const PlayModel &rule, bool tapped) const;

    // The highlight inside `container`, behind the cells added after it.
    void addHighlight(View *container, const QRectF &frame);
    // A plain cell button of tag firstCellTag + index calling cellBtnClick.
    Button *addCellButton(View *container, const QRectF &frame, int index);
    // The view of one cell in `container`; clearCells takes it away.
    View *addCellView(View *container, const QRectF &frame);
    // Takes away the cells and their buttons, so that a new fill replaces them.
    void clearCells();
    const Look &look() const { return m_look; }

    Label *m_title = nullptr;
    Label *m_winnumber = nullptr;

private:
    // Reads the rules of `rules` on a worker and fills the page with them.
    void fillWithRules(QJsonValue rules, QObject *filling);
    void fill(QList<PlayModel> read);
    void makeCurrent(int index, bool tapped);
    // Moves the highlight onto `button`, which alone is then selected.
    void highlight(Button *button);

    Look m_look;
    qint64 m_roomID = 0;
    TouZhuBlock touZhuBlock;
    dispatch::ListFreedOffMain<PlayModel> m_dataArr;
    std::optional<PlayModel> m_current;
    LatestRequest m_filling{this};  // a new fill drops the one under way
    QPointer<ImageView> m_cellImg;
    QList<QPointer<Button>> m_cellButtons;
    QList<QPointer<View>> m_cellViews;
    AFHttpRequestManager *m_requestManager;
};
