#pragma once
#include "platform/views/View.h"
#include "wallet/WithdrawalGate.h"

class AFHttpRequestManager;
class GestureRecognizer;
class ImageView;
class Label;
class ScrollView;

// The home screen's side menu: a full-screen account panel over the tab
// root's view that unrolls from the top edge. It shows the member's picture,
// nickname and balance, recharge and withdraw (behind the menus' copy of the
// withdrawal gate), the wallet and the personal messages with an unread dot.
// It assumes a signed-in member and asks for its facts as it is made.
class MenueCoverView : public View {
    Q_OBJECT
public:
    // The opener passes (0, 0, screen width, 0), sets isShow and adds it.
    explicit MenueCoverView(const QRectF &frame);

    bool isShow = false;
    ScrollView *menueScrollView = nullptr;
    Label *yuanbaoLab = nullptr;
    Label *yuanbLab = nullptr;
    ImageView *messPoint = nullptr;

    const WithdrawalGate::Facts &gateFacts() const { return m_facts; }

    void cancelBtnClick();
    void swipedGesture(GestureRecognizer &recognizer);
    void chongZhiBtnClick();
    void tiXianBtnClick();
    void myMoneyBtnClick();
    void myNewsBtnClick();

    // The balance through a plain request with the member's headers.
    void getAmount();
    void updataMoneyWithStr(const QString &text);
    // The unread personal messages: the dot.
    void getmessage();
    void getBankInformation();
    void isSetPhone();

protected:
    void layoutSubviews() override;

private:
    void buildCloseControls();
    void buildContent();
    // A row with its icon and caption and a transparent button over it, then a line under it.
    void addRow(qreal top, const QString &icon, const QString &caption, void (MenueCoverView::*action)());

    AFHttpRequestManager *m_http;
    WithdrawalGate::Facts m_facts;
};
