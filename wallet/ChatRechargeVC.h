#pragma once
#include "Common/FatherViewController.h"

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <functional>

class AFHttpRequestManager;
class Button;
class ChatRechargeTVC;
class Label;
class TextField;
class View;

// The amount entry of an online recharge: the member's name and balance,
// the channel's name, hints and range, and the amount field. Next checks the
// amount, asks the server again whether the channel is offered, orders the
// recharge and pushes the payment page with the order.
class ChatRechargeVC : public FatherViewController {
    Q_OBJECT
public:
    explicit ChatRechargeVC(QObject *parent = nullptr);
    ~ChatRechargeVC() override;

    // Set by the recharge hub before the push; the lists hold one value per
    // online channel, in the hub's row order.
    qint64 type = 0;  // payment id of the chosen channel
    QJsonArray typeArr;
    QJsonArray maxArr;
    QJsonArray minArr;
    QJsonArray resolveType;
    qint64 payType = 0;
    QString remarkStr;

    qint64 minInt = 0;
    qint64 maxInt = 0;
    qint64 resolve2 = 0;
    qint64 type2 = 0;
    qint64 ResolveTemp = 0;
    // The checked amount, exact, and the text it was read from: what the
    // order and its payment page show, whatever the field holds later.
    qint64 trueMoney = 0;
    QString trueMoneyText;

    Label *userLab = nullptr;
    Label *moneyLab = nullptr;
    Button *shuaxinBut = nullptr;
    Label *smZhifu = nullptr;
    Label *tishiLab = nullptr;
    Label *smJin = nullptr;
    TextField *czMoneyText = nullptr;
    View *diView = nullptr;
    qreal topLine = 64;
    Button *nextBut = nullptr;

    void getAmount();
    void updataMoneyWithStr(const QString &money);
    void goZhifuBut(Button *sender);
    void shauxinB();
    void quxiaoAciton();
    void changeWithEdit();
    void getPayNumbTypeWith(Button *sender);
    void readDatazhifuWith(Button *sender);

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void buildContent();
    void lookUpChannel();
    using PageFiller = std::function<void(ChatRechargeTVC *)>;
    static void orderArrived(const QPointer<ChatRechargeVC> &self, const QJsonValue &reply, const PageFiller &fillPage);
    static void setBusy(Button *button, bool busy);

    AFHttpRequestManager *m_http;
};
