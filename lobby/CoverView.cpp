#include "lobby/CoverView.h"

#include "Common/AFHttpRequestManager.h"
#include "lobby/HallGeometry.h"
#include "lobby/MenuGate.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "wallet/RechargeVC.h"

namespace {

constexpr double coverSeconds = 0.3;
constexpr int rechargeTag = 100;
constexpr int withdrawTag = 101;
const QSizeF panelSize(126, 110);

}  // namespace

CoverView::CoverView(const QRectF &frame) : View(frame), m_http(new AFHttpRequestManager(this))
{
    setBackgroundColor(Color::clear());
    contenView = new ScrollView(QRectF(QPointF(0, 0), panelSize));
    contenView->setCornerRadius(5);
    contenView->setClipsToBounds(true);
    contenView->setScrollEnabled(false);
    addSubview(contenView);
    buildContentView();
    getBankInformation();
    isSetPhone();
}

void CoverView::buildContentView()
{
    auto *background = new ImageView(QRectF(QPointF(0, 0), panelSize));
    background->setImageNamed(QStringLiteral("img_right_pop_bg"));
    contenView->addSubview(background);
    const qreal tops[] = {21.5, 65.5};
    for (int i = 0; i < 2; ++i) {
        auto *item = new Button(QRectF(22, tops[i], 87, 29));
        item->setBackgroundImage(Images::named(itemImgNormalArr[i]));
        item->setBackgroundImage(Images::named(itemImgLightArr[i]), Button::State::Highlighted);
        item->setTitle(i == 0 ? QStringLiteral("充值") : QStringLiteral("提现"));
        item->setTitleColor(Color::rgb(51, 51, 51));
        item->setTag(rechargeTag + i);
        item->setAction([this, item] { itemBtnClick(item); });
        contenView->addSubview(item);
    }
    auto *line = new View(QRectF(22, 54, 87, 1));
    line->setBackgroundColor(Color::rgb(239, 239, 239));
    contenView->addSubview(line);
}

void CoverView::layoutSubviews()
{
    if (m_opened)
        return;
    m_opened = true;
    const qreal width = Screen::width();
    contenView->setFrame(QRectF(width - 23, 55, 0.01, 0.01));
    const QRectF open(QPointF(width - panelSize.width(), HallGeometry::byHeight(55, 78)), panelSize);
    Animation::animate(this, coverSeconds, [this, open] { contenView->setFrame(open); });
}

void CoverView::itemBtnClick(Button *button)
{
    if (button->tag() == rechargeTag) {
        auto *hub = new RechargeVC;
        hub->enterType = 4;
        if (m_jump)
            m_jump(hub);
        else
            delete hub;
        close(0.01);
        return;
    }
    if (button->tag() == withdrawTag && MenuGate::withdraw(m_facts))
        close(0.01);
}

void CoverView::touchBegan(const Touch &touch)
{
    Q_UNUSED(touch);
    close(0);
}

void CoverView::close(qreal scale)
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_expand)
        m_expand();
    const QPointF corner(Screen::width() - 23, 60);
    Animation::animate(
        this, coverSeconds,
        [this, scale, corner] {
            setScale(scale);
            setCenter(corner);
        },
        [this](bool) {
            removeFromSuperview();
            deleteLater();
        });
}

void CoverView::getBankInformation() { MenuGate::askCardAndPasswordFlags(m_http, this, m_facts); }

void CoverView::isSetPhone() { MenuGate::askPhoneState(m_http, this, m_facts); }
