/*
 * Builds the panel with the earnings, the member count and the rate, and fills it from the
 * server's configuration. Both requestAppInfo and the start-up check pass their reply to
 * applyConfiguration, which writes straight into the labels, so buildAppInfoView must have run
 * before a reply arrives. One setting of the same reply, hxisenable, goes to AppState.
 */
#include "lobby/HallViewController.h"

#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "lobby/HallGeometry.h"
#include "lobby/LobbyBanner.h"
#include "platform/core/Strings.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

#include <QJsonObject>

namespace {

QColor captionGrey() { return Color::rgb(171, 170, 170); }

Label *panelLabel(View *panel, const QRectF &frame, const QString &text, qreal fontSize, const QColor &color,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new Label(frame);
    label->setText(text);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    panel->addSubview(label);
    return label;
}

// An icon and its caption over the value label, in the column at `x`.
Label *figureColumn(View *panel, qreal x, qreal width, const QString &icon, const QString &caption)
{
    // The icon takes x + 8 to x + 26 and the caption starts 6 points after it. The value below
    // lines up with the icon's left edge.
    auto *image = new ImageView(QRectF(x + 8, 16, 18, 18));
    image->setImageNamed(icon);
    panel->addSubview(image);
    panelLabel(panel, QRectF(x + 32, 16, width - 32, 18), caption, 13, captionGrey());
    return panelLabel(panel, QRectF(x + 8, 42, width - 8, 20), QStringLiteral("获取中..."), 14, Color::rgb(51, 51, 51));
}

}  // namespace

void HallViewController::buildAppInfoView()
{
    using namespace HallGeometry;
    const QRectF banner = LobbyBanner::frame();
    infoView = new View(QRectF(infoViewInset, banner.bottom(), Screen::width() - 2 * infoViewInset, infoViewHeight));
    infoView->setBackgroundColor(Color::clear());
    // On a 375-point screen the panel is 356 wide, so a column is about 118.7.
    const qreal column = infoView->frame().width() / 3;
    moneyLab = figureColumn(infoView, 0, column, QStringLiteral("img_sy_jinbi"), QStringLiteral("用户已赚"));
    peopleLab = figureColumn(infoView, column, column, QStringLiteral("img_sy_renshu"), QStringLiteral("注册人数"));

    const qreal rateX = 2 * column;
    // The starting text "0" is also a mark: viewDidAppear asks for the configuration again as long
    // as it reads so.
    earningRate = panelLabel(infoView, QRectF(rateX, 6, column - 16, 46), QStringLiteral("0"), 40,
                             Color::rgb(59, 133, 255), Qt::AlignHCenter);
    // Just right of a two-digit rate.
    panelLabel(infoView, QRectF(rateX + (column - 16) / 2 + 26, 28, 18, 18), QStringLiteral("%"), 13, captionGrey());
    // Centred on the whole column, 8 points right of the rate's centre, because the rate's label
    // is 16 points narrower to leave room for the percent sign.
    panelLabel(infoView, QRectF(rateX, 54, column, 14), QStringLiteral("赚钱率"), 10, captionGrey(), Qt::AlignHCenter);
    headerView->addSubview(infoView);
}

void HallViewController::requestAppInfo()
{
    HttpSession::get(
        GetIPUtil::getIP() + QStringLiteral("/api/user/getconfig"), {}, getAHTTPSessionManager(), this,
        [this](const QJsonValue &reply) { applyConfiguration(reply.toObject()); }, {});
}

void HallViewController::applyConfiguration(const QJsonObject &config)
{
    // A refused reply changes nothing: the labels keep their texts and AppState its setting.
    if (Strings::integerValue(config.value(QStringLiteral("flag"))) != 1)
        return;
    peopleLab->setText(QStringLiteral("%1人").arg(Strings::textForm(config.value(QStringLiteral("reg_num")))));
    // In single precision, as the server's figures are meant: 0.29 shows 29.
    const float rate = float(Strings::doubleValue(config.value(QStringLiteral("earn_rate"))));
    // The cast drops any fraction, so 0.295 shows 29. In double precision 0.29 times 100 falls
    // just short of 29 and would show 28. A rate below 0.01 shows 0, which viewDidAppear takes for
    // not loaded yet.
    earningRate->setText(QString::number(qint64(rate * 100.0f)));
    const qint64 total = Strings::integerValue(config.value(QStringLiteral("earn_total")));
    moneyLab->setText(QStringLiteral("%1元宝").arg(total));
    AppState::shared()->hxisenable = Strings::textForm(config.value(QStringLiteral("hxisenable")));
}
