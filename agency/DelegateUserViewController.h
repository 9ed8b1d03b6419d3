#pragma once
#include "Common/FatherViewController.h"
#include "agency/ShareResouseModel.h"
#include "agency/VipEmode.h"
#include "platform/views/TableView.h"

#include <QList>
#include <QPointer>
#include <optional>

class Button;
class GestureRecognizer;
class ImageView;
class Label;
class QrCodeSaving;
class TextField;

// The agent centre: opens sub-accounts under the member by form, and hands
// out the member's invitation short link with its QR code (copy, save,
// share). `type` 1 is the agent mode ("代理开户"), 2 the VIP-share mode
// ("VIP 分享"), which also shows the VIP condition and tiers; set it before
// the view loads.
class DelegateUserViewController : public FatherViewController, private TableViewDataSource {
    Q_OBJECT
public:
    explicit DelegateUserViewController(QObject *parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    // The tabs: the direct form, and the link panel.
    void openClientLefClick();
    void openClientRigClick();
    // The form's confirm button: checks the fields, then opens the sub-account.
    void queding();
    void getClientLinkUrl();
    void getShareResouse();
    void readVipDatawithurl();
    void readNumbWithUrl();
    // The copy button: off for 2 seconds, and the link copied.
    void lianjieCopy();
    void huifubutton();
    void copyBtnClick();
    // The long press on the QR code, and the save control.
    void baocunerweima(GestureRecognizer &press);
    void downErweima();
    // The link label's text changed: the copy button takes touches.
    void observeValueForKeyPath();
    // A tap on the background puts the keyboard away.
    void touchesEnded();

    const std::optional<ShareResouseModel> &shareModel() const { return m_shareModel; }
    const QList<VipEmode> &dataArr() const { return m_dataArr; }

    TextField *userText = nullptr;
    TextField *passText = nullptr;
    TextField *pass2Text = nullptr;
    Label *userLab = nullptr;
    Label *passLab = nullptr;
    Label *pass2Lab = nullptr;
    Button *quedingBut = nullptr;
    Button *openClientLef = nullptr;
    Button *openClientRig = nullptr;
    View *lianjieView = nullptr;
    Label *lianjieLab = nullptr;
    Button *lianjieCopyBut = nullptr;
    ImageView *zhenErweima = nullptr;
    Button *imageCopy = nullptr;
    Label *delegateIDLab = nullptr;
    TableView *tableView = nullptr;
    Label *vipL1 = nullptr;
    Label *vipL2 = nullptr;
    Label *vipL3 = nullptr;
    View *vipB1 = nullptr;
    View *vipB2 = nullptr;
    View *vipB3 = nullptr;
    View *vipT1 = nullptr;
    Label *tishiL = nullptr;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;
    void rightMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;

    // The views of the screen, in DelegateUserLayout.cpp.
    void buildTabs();
    void buildForm();
    void buildLinkPanel();
    void buildVipSection();
    void showMemberId();
    QString rightTabImage(bool selected) const;
    void resignFields();
    static void registered(const QPointer<Button> &button, const QString &message);

    int m_type = 1;
    std::optional<ShareResouseModel> m_shareModel;
    QList<VipEmode> m_dataArr;
    QrCodeSaving *m_saving = nullptr;
};
