#pragma once
#include "Common/FatherViewController.h"
#include "platform/views/TableView.h"
#include "wallet/RechargeChannels.h"

#include <optional>

class AFHttpRequestManager;
class Button;
class Label;
class Mytable;
class ProgressHud;

// The recharge hub: the open channels in an online and an offline section,
// the go-pay button of the chosen online channel, the records and
// customer-service buttons, and the recharge notice in a guide over the
// window. As the root of tab 1 its `enterType` stays 0; 1 to 4 tell from
// where it was pushed (the recharge alert's link, the wallet home, the side
// menu, the cover menu).
class RechargeVC : public FatherViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit RechargeVC(QObject *parent = nullptr);
    ~RechargeVC() override;

    int enterType = 0;

    // Asks for the channels and rebuilds both sections from a reply of flag 1.
    void getPayNumbType();
    // Shows the stored recharge notice ("czTitle", "czMsg") when there is one
    // and no guide is showing.
    void xianshimengban();
    // Asks for the notice unless "today2" already holds today's stamp.
    void addLayerMaskWithdate();
    void readRechargeMsg();
    // Opens the guide (not while the notice is switched off) and closes it.
    void addLayerMask();
    void removeLayerMask();
    // The notice's line spacing and rate colour on `label`.
    void sethangjianju(Label *label);

    void jiluAction();
    void gozhifuAction();
    void kefuActionWith(Button *sender);
    void initHub();

    // The channels in row order and the chosen online one.
    const RechargeChannels &channels() const { return m_channels; }
    int seleType = 0;
    qint64 PayType = 0;  // the chosen channel's payment id
    qint64 zhifuname = 0;  // the chosen channel's "PayType"
    QString remarkStr;
    bool appear = false;

    Mytable *tabelView = nullptr;
    Label *tishiLab = nullptr;
    Button *zhifuBut = nullptr;
    Button *lianxikefu = nullptr;
    ProgressHud *hud = nullptr;

    int numberOfSections(TableView &table) override;
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForHeader(TableView &table, int section) override;
    View *viewForHeader(TableView &table, int section) override;
    void didSelectRow(TableView &table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftMenuBtnClick() override;

private:
    bool isOnlineSection(int section) const;
    void selectOnline(int row);
    // Shows the channels read from a reply; nothing when it was refused.
    void channelsArrived(std::optional<RechargeChannels> channels);
    void noticeArrived(const QJsonValue &reply);
    void askAccountState();
    // Runs `open` when the member's account state lets them recharge.
    void afterAccountCheck(const std::function<void()> &open);
    // Pushes `screen`, animated, on the four-tab root's navigation controller.
    void pushOnTabRoot(ViewController *screen);
    View *makeFooter();
    void buildGuide(View *mask, qreal textHeight);

    AFHttpRequestManager *m_http;
    RechargeChannels m_channels;
};
