#include "lobby/HallViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "lobby/BannerTap.h"
#include "lobby/HallGeometry.h"
#include "lobby/LobbyBanner.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Screen.h"
#include "ui/NoticeLabe.h"
#include "ui/WPAdView.h"

#include <QJsonArray>
#include <QJsonObject>

WPAdView *HallViewController::adView() const { return m_adView; }

void HallViewController::requestADData()
{
    const QPointer<QObject> request = m_bannersRequest.start();
    HttpSession::get(
        GetIPUtil::getIP() + QStringLiteral("/api/user/getad?Type=1&num=10"), {}, getAHTTPSessionManager(), this,
        [this, request](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1)
                return bannersAnswered();
            if (!request)
                return;
            // The banners are read on a worker; only the latest request's are shown.
            dispatch::globalAsync(
                request,
                [items = envelope.value(QStringLiteral("result"))] {
                    QList<ADModel> entries;
                    for (const QJsonValue &item : items.toArray())
                        entries.append(ADModel::initWithDictionary(item.toObject()));
                    return entries;
                },
                [this](QList<ADModel> entries) { bannersAnswered(std::move(entries)); });
        },
        {});
}

void HallViewController::bannersAnswered(std::optional<QList<ADModel>> banners)
{
    if (banners) {
        adObjArray = std::move(*banners);
        LobbyBanner::store(adObjArray);
        if (adHoderImageView)
            adHoderImageView->deleteLater();
        adHoderImageView.clear();
        if (m_adView)
            m_adView->deleteLater();
        addScrollViewImg();
    }
    getNoticeData();
    titleBool = true;
}

void HallViewController::addScrollViewImg()
{
    m_adView = LobbyBanner::make(adObjArray, this);
    if (m_shifted)
        shiftDown(m_adView);
    headerView->addSubview(m_adView);
}

void HallViewController::adView(View &banner, int num)
{
    Q_UNUSED(banner);
    BannerTap::open(adObjArray, num);
}

void HallViewController::getNoticeData()
{
    httpManager->httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/user/GetIndexMessageList"), {}, this,
        [this](const QJsonValue &reply) {
            const QJsonValue items = reply.toObject().value(QStringLiteral("result"));
            if (items.toArray().isEmpty())
                return;
            // The marquee's text is joined on a worker.
            dispatch::globalAsync(
                this,
                [items] {
                    QString text;
                    for (const QJsonValue &item : items.toArray())
                        text += QLatin1Char('\t') + Strings::textForm(item.toObject().value(QStringLiteral("Message")));
                    return text;
                },
                [this](const QString &text) { updateUIFrame(text); });
        },
        {});
}

void HallViewController::shiftDown(View *part)
{
    if (part)
        part->setFrame(part->frame().translated(0, HallGeometry::marqueeShift));
}

void HallViewController::updateUIFrame(const QString &text)
{
    if (text == noticeStr)
        return;
    noticeStr = text;
    if (noticeLab)
        noticeLab->deleteLater();
    if (!m_shifted) {
        m_shifted = true;
        for (View *part : {static_cast<View *>(m_adView.data()), static_cast<View *>(adHoderImageView.data()), infoView,
                           static_cast<View *>(caiTypeScrollView)})
            shiftDown(part);
    }
    if (!m_laba) {
        m_laba = new ImageView(QRectF(10, HallGeometry::byHeight(67, 91), 17, 17));
        m_laba->setImageNamed(QStringLiteral("img_sy_laba"));
        headerView->addSubview(m_laba);
    }
    noticeLab = new NoticeLabe(QRectF(35, HallGeometry::byHeight(64, 88), Screen::width() - 45, 24), text);
    noticeLab->setBackgroundColor(Color::rgb(235, 235, 235));
    noticeLab->setAlpha(1);
    headerView->addSubview(noticeLab);
    // It scrolls from the start; only while the screen shows.
    if (!isVisible())
        noticeLab->stop();
}
