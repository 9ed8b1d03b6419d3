/*
 * Serves both the first setting of the withdrawal password and its later change, chosen by the
 * member record. viewDidLoad builds the parts for three rows, and applyMode then fills in
 * captions, places and images for the mode. The same flag, queren, picks the checks, the address
 * and the grey image when the button is tapped. The answer is handled statically with a guarded
 * pointer, so the record is marked even if the screen has closed.
 */
#include "account/safePassVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "account/AccountApi.h"
#include "account/FieldPatterns.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"
#include "ui/SubmitGuard.h"
#include "ui/UncertainOutcome.h"

#include <QJsonObject>

using FieldPatterns::sixToTwelveLettersOrDigits;

safePassVC::safePassVC(QObject *parent) : AccountScreen(parent), m_http(new AFHttpRequestManager(this)) {}

void safePassVC::viewDidLoad()
{
    AccountScreen::viewDidLoad();
    qreal y = navigationViewHeight() + 20;
    // Captions and placeholders that differ between the modes stay empty until applyMode fills
    // them.
    yuanmiLab = addCaption(y, {});
    safePassField = addField(y, {});
    safePassField->setSecureTextEntry(true);
    y += rowPitch;
    // The hint and the button are placed relative to this row, since the row below it may be
    // hidden.
    m_secondRowTop = y;
    nLab = addCaption(y, {});
    nPassword = addField(y, {});
    y += rowPitch;
    confirmLab = addCaption(y, QStringLiteral("确认密码"));
    confirmPass = addField(y, QStringLiteral("请确认新提现密码"));
    stishiLab = new Label(QRectF(15, 0, Screen::width() - 30, 20));
    stishiLab->setFont(Font::system(12));
    stishiLab->setTextColor(Color::rgb(153, 153, 153));
    stishiLab->setText(QStringLiteral("提现密码用于提现和修改银行卡，请牢记"));
    view()->addSubview(stishiLab);
    // The top of 0 is provisional, as is the hint's; applyMode moves both.
    setBtn = addWideButton(0, QStringLiteral("img_xgzl_queding"), QStringLiteral("img_xgzl_queding_an"));
    m_guard = new SubmitGuard(setBtn);
    setBtn->setAction([this] { exeAction(); });
    // Has to come last, because it touches nearly all the parts created above.
    applyMode();
}

void safePassVC::applyMode()
{
    // A record value other than "1" means no password is set yet, and the screen then asks for a
    // first one.
    queren = UserManager::sharedUser()->IsSetPass() == QLatin1String("1");
    if (queren) {
        setWideTitle(QStringLiteral("img_tixianmima_zi-1"), 105);
        yuanmiLab->setText(QStringLiteral("原密码"));
        safePassField->setPlaceholder(QStringLiteral("请输入原提现密码(6~12位)"));
        nLab->setText(QStringLiteral("新密码"));
        nPassword->setPlaceholder(QStringLiteral("请输入新提现密码(6~12位)"));
        // The offsets leave room for the third row; without it they shrink to 54 and 74. The
        // button stands 20 below the hint's top in both modes.
        tishiLabTop = 100;
        buttonTop = 120;
    } else {
        setWideTitle(QStringLiteral("img_tixianmima_zi"), 70);
        yuanmiLab->setText(QStringLiteral("提现密码"));
        safePassField->setPlaceholder(QStringLiteral("请输入提现密码(6~12位)"));
        // In this mode the second field takes the repeated password, and the third row is hidden.
        nLab->setText(QStringLiteral("确认密码"));
        nPassword->setPlaceholder(QStringLiteral("请确认提现密码"));
        tishiLabTop = 54;
        buttonTop = 74;
    }
    confirmLab->setHidden(!queren);
    confirmPass->setHidden(!queren);
    // Moving by target minus current top gives an absolute place. With the second row at 200 and
    // an offset of 54, a hint at 0 moves by 254, and a second run would move it by 0.
    stishiLab->setFrame(stishiLab->frame().translated(0, m_secondRowTop + tishiLabTop - stishiLab->frame().y()));
    setBtn->setFrame(setBtn->frame().translated(0, m_secondRowTop + buttonTop - setBtn->frame().y()));
    setBtn->setBackgroundImage(Images::named(normalImage()));
    setBtn->setBackgroundImage(
        Images::named(queren ? QStringLiteral("img_xgzl_xiugai_an") : QStringLiteral("img_xgzl_queding_an")),
        Button::State::Highlighted);
    setBtn->setAccessibleName(queren ? QStringLiteral("修改") : QStringLiteral("确定"));
}

QString safePassVC::normalImage() const
{
    return queren ? QStringLiteral("img_xgzl_xiugai") : QStringLiteral("img_xgzl_queding");
}

// Returns the first objection from top to bottom, or an empty string when the request may go. An
// empty confirmation fails the last comparison, since the new password is filled by then.
QString safePassVC::changeRefusal() const
{
    if (safePassField->text().isEmpty())
        return QStringLiteral("请输入原密码");
    if (!sixToTwelveLettersOrDigits(safePassField->text()))
        return QStringLiteral("旧密码为6~12位字符");
    if (nPassword->text().isEmpty())
        return QStringLiteral("请输入新密码");
    if (!sixToTwelveLettersOrDigits(nPassword->text()))
        return QStringLiteral("新密码要求6~12位字符");
    if (nPassword->text() != confirmPass->text())
        return QStringLiteral("新密码不一致");
    return {};
}

QString safePassVC::firstSetRefusal() const
{
    if (safePassField->text().isEmpty())
        return QStringLiteral("提现密码不能为空");
    if (!sixToTwelveLettersOrDigits(safePassField->text()))
        return QStringLiteral("提现密码需要6~12位字符");
    // The second field needs no pattern check of its own, as it has to equal the first, which has
    // passed.
    if (safePassField->text() != nPassword->text())
        return QStringLiteral("密码不一致");
    return {};
}

void safePassVC::exeAction()
{
    setBtn->setUserInteractionEnabled(false);
    view()->endEditing();
    const QString refusal = queren ? changeRefusal() : firstSetRefusal();
    if (!refusal.isEmpty()) {
        // The guard does not hold the button yet, so giving back the taps is enough.
        tip(refusal, [this] { setBtn->setUserInteractionEnabled(true); });
        return;
    }
    m_guard->hold(queren ? QStringLiteral("img_xgzl_xiugai_hui") : QStringLiteral("img_xgzl_queding_hui"),
                   normalImage());
    // The function names run opposite to the modes: the one taking old and new password serves a
    // change, the one taking a single password serves the first setting.
    const QString address = queren ? AccountApi::setPayPassword(safePassField->text(), nPassword->text())
                                   : AccountApi::changePayPassword(safePassField->text());
    // The password is set whether or not the member stays on the screen: the
    // request is the member's and its outcome shows on the window.
    QPointer<safePassVC> self(this);
    // The mode is copied at sending, so the answer is judged by the request it belongs to.
    m_http->httpGetOnce(address, {}, MemberRequests::context(),
                        [self, changing = queren](const QJsonValue &reply) { answered(self, reply, changing); },
                        [self](const QString &) {
                            // If the screen has gone, the notice gets an empty callback, as there
                            // is no button left to release.
                            UncertainOutcome::tell(UncertainOutcome::withdrawalPassword, {}, {},
                                                   self ? self->m_guard->releaseLater() : std::function<void()>{});
                        });
}

void safePassVC::answered(const QPointer<safePassVC> &self, const QJsonValue &reply, bool changing)
{
    if (self) {
        // The normal look returns at once, but taps stay off until the alert for a refused request
        // is closed.
        self->setBtn->setBackgroundImage(Images::named(self->normalImage()));
        if (!changing)
            self->stishiLab->setHidden(true);
    }
    // A reply that is no object becomes an empty one, so neither a flag nor a text is found in it.
    const QJsonObject answer = reply.toObject();
    const QString flag = Strings::textForm(answer.value(QStringLiteral("flag")));
    const QString message = Strings::textForm(answer.value(QStringLiteral("msg")));
    if (flag == QLatin1String("1")) {
        // Marks the record first, so the next opening of the screen starts in the change mode.
        UserManager::sharedUser()->setIsSetPass(QStringLiteral("1"));
        // A change shows a fixed text, while a first setting shows the server's own.
        tip(self, changing ? QStringLiteral("修改成功") : message, [self] { self->popScreen(); });
        return;
    }
    if (flag == QLatin1String("-2")) {
        CustomAlertView::sharedAlert()->droppedNotice();
        return;
    }
    // The client shows the other sign-out codes' pop-ups; an alert of ours would wait over the rebuilt root.
    if (!AFHttpRequestManager::signsOut(reply))
        tip(self, message, [self] { self->setBtn->setUserInteractionEnabled(true); });
}

void safePassVC::activateButton() { m_guard->activateButton(); }
