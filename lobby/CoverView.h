#pragma once
#include "platform/views/View.h"
#include "wallet/WithdrawalGate.h"

#include <QStringList>
#include <functional>

class AFHttpRequestManager;
class Button;
class ScrollView;
class ViewController;

// The home screen's cover menu: a small panel under the top-right corner
// with recharge and withdraw (behind the menus' copy of the withdrawal
// gate), over a clear full-screen cover that closes it when touched. It
// grows out of the corner when added and shrinks back into it as it closes.
class CoverView : public View {
    Q_OBJECT
public:
    // The opener passes the screen's bounds, sets the blocks and adds it.
    explicit CoverView(const QRectF &frame);

    ScrollView *contenView = nullptr;
    const QStringList itemImgNormalArr{QStringLiteral("xl-chongzhi"), QStringLiteral("xl-tixian")};
    const QStringList itemImgLightArr{QStringLiteral("xl-chongzhi-lliang"), QStringLiteral("xl-tixian-liang")};

    // Called each time the cover starts to close.
    void setExpand(std::function<void()> expand) { m_expand = std::move(expand); }
    // Pushes the screen an item opens.
    void setJump(std::function<void(ViewController *)> jump) { m_jump = std::move(jump); }

    const WithdrawalGate::Facts &gateFacts() const { return m_facts; }

    void buildContentView();
    // Tag 100 recharge, 101 withdraw.
    void itemBtnClick(Button *button);
    void getBankInformation();
    void isSetPhone();

protected:
    void layoutSubviews() override;
    void touchBegan(const Touch &touch) override;

private:
    // Shrinks into the corner to `scale`, then goes.
    void close(qreal scale);

    std::function<void()> m_expand;
    std::function<void(ViewController *)> m_jump;
    AFHttpRequestManager *m_http;
    WithdrawalGate::Facts m_facts;
    bool m_opened = false;
    bool m_closing = false;
};
