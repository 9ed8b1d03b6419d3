#include "wallet/PayTypes.h"

#include <array>

namespace {

struct PayKind {
    const char16_t *name;
    const char *icon;
    const char *scheme;
    const char16_t *missingToast;
};

const std::array<PayKind, 7> &payKinds()
{
    static const std::array<PayKind, 7> kinds{{
        {u"银联", "img_cz_xx_yinhangzhuanzhang-1", "", u""},
        {u"支付宝", "img_cz_xx_zhifubao-1", "alipay", u"您尚未安装支付宝，请下载安装"},
        {u"微信", "img_cz_xx_weixin-2", "weixin", u"您尚未安装微信，请下载安装"},
        {u"QQ", "img_cz_xx_qq-1", "mqq", u"您尚未安装QQ，请下载安装"},
        {u"京东钱包", "img_cz_xx_jingdong", "wangyin", u"您尚未安装京东钱包，请下载安装"},
        {u"百度钱包", "img_cz_xx_baidu", "bwapp", u"您尚未安装百度钱包，请下载安装"},
        {u"银联钱包", "img_cz_xx_yinhangzhuanzhang-1", "chsp.widget", u"您尚未安装云闪付，请下载安装"},
    }};
    return kinds;
}

const PayKind *kindOf(int payType)
{
    return PayTypes::isKnown(payType) ? &payKinds()[payType - PayTypes::first] : nullptr;
}

}  // namespace

namespace PayTypes {

bool isKnown(int payType) { return payType >= first && payType <= last; }

QString channelName(int payType)
{
    const PayKind *kind = kindOf(payType);
    return kind ? QString::fromUtf16(kind->name) : QString();
}

bool isBankKind(int payType) { return payType == 1 || payType == 7; }

const QStringList &xianxiaImgArr()
{
    static const QStringList icons = [] {
        QStringList list;
        for (const PayKind &kind : payKinds())
            list << QString::fromLatin1(kind.icon);
        return list;
    }();
    return icons;
}

QString icon(int payType) { return isKnown(payType) ? xianxiaImgArr().at(payType - first) : QString(); }

QString walletScheme(int payType)
{
    const PayKind *kind = kindOf(payType);
    return kind && *kind->scheme ? QString::fromLatin1(kind->scheme) + u':' : QString();
}

QString missingWalletToast(int payType)
{
    const PayKind *kind = kindOf(payType);
    return kind ? QString::fromUtf16(kind->missingToast) : QString();
}

bool isWalletAddress(const QUrl &url)
{
    for (const PayKind &kind : payKinds())
        if (*kind.scheme && url.scheme().compare(QLatin1String(kind.scheme), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace PayTypes
