#include "agency/BackWaterRule.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "platform/core/Strings.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"

#include <QJsonObject>

namespace {

constexpr qreal ruleLineHeight = 30;

bool isEnabledLevel(const QJsonObject &state)
{
    const qint64 type = Strings::integerValue(state.value(QStringLiteral("level_type")));
    return Strings::integerValue(state.value(QStringLiteral("rule_state"))) == 1 && type >= 1 && type <= 3;
}

}  // namespace

BackWaterRule::BackWaterRule(QObject *parent) : FatherViewController(parent) {}

void BackWaterRule::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("pingtaifanshuiguize-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    m_tishiLab3 = new Label(QRectF(0, navigationViewHeight() + 40, Screen::width(), ruleLineHeight));
    m_tishiLab3->setText(QStringLiteral("正在加载..."));
    m_tishiLab3->setFont(Font::system(15));
    m_tishiLab3->setTextColor(Color::rgb(137, 137, 137));
    m_tishiLab3->setTextAlignment(Qt::AlignHCenter);
    view()->addSubview(m_tishiLab3);
    if (m_stateArr.isEmpty())
        readLevelStates();
    else
        stateArrNotNnil();
}

void BackWaterRule::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void BackWaterRule::readLevelStates()
{
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/Betting/GetReturnWaterState"), {}, this,
        [this](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1)
                return;
            m_stateArr = envelope.value(QStringLiteral("result")).toArray();
            for (const QJsonValue &state : m_stateArr)
                if (isEnabledLevel(state.toObject()))
                    ++m_pulsNum;
            stateArrNotNnil();
        },
        [](const QString &) {});
}

// Lists the enabled levels by name, in the order of the states; with none the page stays waiting.
void BackWaterRule::stateArrNotNnil()
{
    qreal y = navigationViewHeight() + 20;
    for (const QJsonValue &value : m_stateArr) {
        const QJsonObject state = value.toObject();
        if (!isEnabledLevel(state))
            continue;
        m_typeNameArr << Strings::textForm(state.value(QStringLiteral("level_name")));
        auto *name = new Label(QRectF(20, y, Screen::width() - 40, ruleLineHeight));
        name->setText(QStringLiteral("%1回水比例说明:").arg(m_typeNameArr.last()));
        name->setFont(Font::system(15));
        name->setTextColor(Color::rgb(51, 51, 51));
        view()->addSubview(name);
        y += ruleLineHeight;
    }
    m_tishiLab3->setHidden(!m_typeNameArr.isEmpty());
}
