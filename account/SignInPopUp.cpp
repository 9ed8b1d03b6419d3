// SignInPopUp: its views, opening and closing it, moving between its
// panels, and the keyboard.
#include "account/SignInPopUp.h"

#include "Common/UserManager.h"
#include "account/FindPassVC.h"
#include "account/RegisterCustomerService.h"
#include "account/loginView.h"
#include "account/registerView.h"
#include "platform/net/NetworkEngineModule.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"


namespace {

constexpr double kPanelSeconds = 0.3;

// Looks at direct subviews only, so a field nested deeper is missed. A null panel gives an empty
// list, which lets callers pass panels that do not exist at the moment.
QList<TextField *> fieldsOf(View *panel)
{
    QList<TextField *> fields;
    if (!panel)
        return fields;
    for (View *subview : panel->subviews())
        if (auto *field = qobject_cast<TextField *>(subview))
            fields.append(field);
    return fields;
}

void setButtonsAlpha(const QList<View *> &views, qreal alpha)
{
    for (View *view : views)
        view->setAlpha(alpha);
}

}  // namespace

// The host is kept by reference and asked for its screen again later, so it has to outlive the
// pop-up.
SignInPopUp::SignInPopUp(Host &host, QObject *parent)
    : QObject(parent), m_host(host), m_screenView(host.signInScreen()->view())
{
    buildSignInPanels();
    buidNewAndOld();
}

SignInPopUp::~SignInPopUp()
{
    // Panels off the host's view are not deleted with it.
    const QList<QPointer<View>> panels{logView.data(), regView.data(), boom.data(), boomView.data(),
                                       newAndOld.data(), weiXinLogin.data(), weiXinregView.data()};
    // A panel still under the host's view is left to that view. Once the host's view is gone, the
    // panels that survive it are deleted here; the QPointers skip those already destroyed.
    for (const QPointer<View> &panel : panels)
        if (panel && (!m_screenView || !panel->isDescendantOf(m_screenView)))
            panel->deleteLater();
}

View *SignInPopUp::screenView() const { return m_screenView; }

// All fields share the same handlers, which tell them apart by superview and tag. A field
// therefore has to be a direct subview of its panel.
void SignInPopUp::wireSignInField(TextField *field)
{
    field->setCornerRadius(18);
    field->setClipsToBounds(true);
    field->setBlankLeftView(35);
    field->setShouldBeginEditing([this, field] { return textFieldShouldBeginEditing(field); });
    field->setShouldReturn([this, field] { return textFieldShouldReturn(field); });
    field->setDidEndEditing([this, field] { textFieldDidEndEditing(field); });
}

void SignInPopUp::buildSignInPanels()
{
    const QPointF centre = screenView()->bounds().center();
    const qreal height = Screen::height();

    logView = new loginView;
    // The same place as parkedCentre() gives, so the first slide starts where a later closing
    // leaves the panel.
    logView->setCenter(QPointF(centre.x(), centre.y() + height / 2 + 170));
    logView->deleteBtn->setAction([this] { deleteBtnClick(); });
    logView->loginBtn->setAction([this] { trueLoginClick(); });
    logView->findPass->setAction([this] { findPassword(); });
    logView->zhuceButton->setAction([this] { zhuceFromLogin(); });
    wireSignInField(logView->acountField);
    wireSignInField(logView->passWordField);

    boom = new View(Screen::bounds());
    boom->setBackgroundColor(Color::clear());
    boomView = new ImageView(Screen::bounds());
    boomView->setImageNamed(QStringLiteral("img_dengluzhuce_bg"));
    // Starts transparent; tanchulogin() fades it in.
    boomView->setAlpha(0);
    boomView->setUserInteractionEnabled(true);
    const QRectF backdrop = boomView->bounds();
    // The two buttons stand on either side of the middle with 40 points between them. On a
    // backdrop 375 wide this one starts at 207.5, and the WeChat button spans 119.5 to 167.5.
    qqsq = new Button(QRectF(backdrop.center().x() + 44 - 24, backdrop.bottom() - 44 - 48, 48, 48));
    qqsq->setBackgroundImage(Images::named(QStringLiteral("img_dl_sq_qq")));
    qqsq->setAction([this] { qqlogin(); });
    weixinsq = new Button(QRectF(qqsq->frame().left() - 40 - 48, qqsq->frame().top(), 48, 48));
    weixinsq->setBackgroundImage(Images::named(QStringLiteral("img_dl_sq_weiixin")));
    weixinsq->setAction([this] { weixinLoginClick(); });
    sqImag = new ImageView(QRectF(backdrop.center().x() - 207.0 / 2, qqsq->frame().top() - 22 - 14, 207, 14));
    sqImag->setImageNamed(QStringLiteral("img_dl_sq_xian"));
    boomView->addSubview(sqImag);
    boomView->addSubview(weixinsq);
    boomView->addSubview(qqsq);

    regView = new registerView;
    regVcen = QPointF(centre.x(), centre.y() + height / 2 + 270);
    regView->setCenter(regVcen);
    regView->deleteBtn->setAction([this] { deleteBtnClick2(); });
    regView->kefubutton->setAction([this] { RegisterCustomerService::lianxikefu(m_host.signInScreen(), regView->kefubutton); });
    regView->trueRegisterBtn->setAction([this] { trueRegisterBtnClick(); });
    regView->xieyiBut->setAction([this] { xieyiButton(); });
    regView->xieyi2But->setAction([this] { zhucexieyiImage(); });
    for (TextField *field : {regView->acountField, regView->passField, regView->pass2Field, regView->recPeople,
                             regView->nickname})
        wireSignInField(field);
    regView->testLab->setCornerRadius(5);
    regView->testBtn->setCornerRadius(5);
}

// The registration panels stand 4 points right of the middle. textFieldShouldBeginEditing() uses
// the same offset, so lifting such a panel for the keyboard moves it straight up.
QPointF SignInPopUp::shownCentre(const View *panel) const
{
    const QPointF centre = screenView()->bounds().center();
    if (panel == regView || panel == weiXinregView)
        return centre + QPointF(4, 0);
    return centre;
}

// On a screen 667 high with its centre at 333.5, the log-in panel parks at 837 and the
// registration panel at 937. Both are past the screen's height, which is how the touch handlers
// tell a parked panel from a shown one.
QPointF SignInPopUp::parkedCentre(const View *panel) const
{
    const QPointF shown = shownCentre(panel);
    const bool registration = panel == regView || panel == weiXinregView;
    return QPointF(shown.x(), shown.y() + Screen::height() / 2 + (registration ? 270 : 170));
}

void SignInPopUp::animateToCentre(View *panel, const QPointF &centre)
{
    if (panel)
        Animation::animate(this, kPanelSeconds, [panel, centre] { panel->setCenter(centre); });
}

void SignInPopUp::checkShouYeIsLogin(std::function<void(const QString &)> block)
{
    // The flag and the block are stored before the panel opens, so they are in place whenever the
    // sign-in ends. A second call replaces the block of the first.
    m_isFromShouYe = true;
    shouYeBlc = std::move(block);
    tanchulogin();
}

void SignInPopUp::tanchulogin()
{
    // Puts the registration panel back below the screen, wherever the last use left it.
    regView->setCenter(regVcen);
    const QString lastUser = UserManager::sharedUser()->user_name();
    // Only a null name leaves the field as it is; an empty one that is not null clears it.
    if (!lastUser.isNull())
        logView->acountField->setText(lastUser);
    logView->passWordField->setText(QString());
    // Makes the next log-in use what is typed, not the name and password of an earlier
    // registration.
    zhijieLog = false;

    // Closing takes the backdrop off boom, so it is put back at each opening. boom goes onto the
    // screen before the panels so that they lie above it.
    boom->addSubview(boomView);
    for (View *panel : QList<View *>{boom, logView, regView, newAndOld, weiXinLogin})
        screenView()->addSubview(panel);

    // Moving to the registration panel fades these views out and turns the buttons off, so each
    // opening restores them.
    setButtonsAlpha({weixinsq, qqsq, sqImag}, 1);
    for (View *button : QList<View *>{weixinsq, qqsq, sqImag})
        button->setHidden(false);
    weixinsq->setUserInteractionEnabled(true);
    qqsq->setUserInteractionEnabled(true);
    // Finishes pending layout first, so that only the slide and the fade are animated.
    logView->layoutIfNeeded();
    Animation::animate(this, kPanelSeconds, [this] {
        boomView->setAlpha(1);
        logView->setCenter(shownCentre(logView));
    });
}

void SignInPopUp::deleteBtnClick()
{
    Animation::animate(
        this, kPanelSeconds,
        [this] {
            boomView->setAlpha(0);
            logView->setCenter(parkedCentre(logView));
        },
        [this](bool) {
            // Taken off only after the animation, or the panels would vanish before sliding away.
            // They are not deleted: tanchulogin() adds the same objects again.
            for (View *panel : QList<View *>{boomView, boom, logView, regView})
                panel->removeFromSuperview();
        });
}

void SignInPopUp::zhuceFromLogin()
{
    logView->acountField->resignFirstResponder();
    logView->passWordField->resignFirstResponder();
    for (TextField *field : fieldsOf(regView))
        field->setText(QString());
    // The flag and its image are set together so that the panel shows the state the flag holds.
    m_yeyiBool = true;
    regView->xieyiImag->setHidden(false);
    // Clears the messages left by checks of an earlier visit.
    for (Label *label : {regView->souceLable, regView->tishiNick, regView->tishiPass, regView->tishiPassword})
        label->setText(QString());
    regView->layoutIfNeeded();
    Animation::animate(
        this, kPanelSeconds,
        [this] {
            logView->setCenter(parkedCentre(logView));
            setButtonsAlpha({weixinsq, qqsq, sqImag}, 0);
        },
        [this](bool) {
            // The second slide starts when the first has ended, so the change of panels takes
            // about 0.6 seconds. The faded buttons stop taking taps until deleteBtnClick2() or
            // tanchulogin() turns them on again.
            weixinsq->setUserInteractionEnabled(false);
            qqsq->setUserInteractionEnabled(false);
            animateToCentre(regView, shownCentre(regView));
        });
}

// Goes back to the log-in panel and leaves the pop-up open, reversing zhuceFromLogin(). The typed
// registration stays in the fields until that method next clears them.
void SignInPopUp::deleteBtnClick2()
{
    regView->endEditing();
    Animation::animate(
        this, kPanelSeconds,
        [this] {
            setButtonsAlpha({weixinsq, qqsq, sqImag}, 1);
            regView->setCenter(parkedCentre(regView));
        },
        [this](bool) {
            weixinsq->setUserInteractionEnabled(true);
            qqsq->setUserInteractionEnabled(true);
            logView->layoutIfNeeded();
            animateToCentre(logView, shownCentre(logView));
        });
}

void SignInPopUp::findPassword()
{
    auto *recovery = new FindPassVC;
    // The recovery screen can outlive the pop-up, so the callback holds a guarded pointer to the
    // panel and not the pop-up itself.
    QPointer<loginView> panel = logView;
    recovery->setUser1([panel](const QString &userName) {
        if (panel)
            panel->acountField->setText(userName);
    });
    m_host.signInScreen()->navigationController()->pushViewController(recovery, true);
}

void SignInPopUp::touchesEnded()
{
    const QList<View *> panels{regView, weiXinregView, logView, weiXinLogin};
    for (View *panel : panels)
        for (TextField *field : fieldsOf(panel))
            field->resignFirstResponder();
    // The first panel whose centre is above the screen's bottom edge is taken as the one shown,
    // and only that one moves. Panels that are null or parked are passed over.
    for (View *panel : panels) {
        if (panel && panel->center().y() < Screen::height()) {
            animateToCentre(panel, shownCentre(panel));
            return;
        }
    }
}

void SignInPopUp::accountSettingTouchesEnded()
{
    registerView *panel = weiXinregView;
    // Nothing to do unless the panel exists and is attached to a view.
    if (!panel || !panel->superview())
        return;
    for (TextField *field : fieldsOf(panel))
        field->resignFirstResponder();
    if (panel->center().y() < Screen::height())
        animateToCentre(panel, shownCentre(panel));
}

bool SignInPopUp::textFieldShouldBeginEditing(TextField *field)
{
    if (!Keyboard::isOnScreen())
        return true;  // no keyboard to make room for
    View *panel = field->superview();
    const QPointF centre = screenView()->bounds().center();
    if (panel == regView || panel == weiXinregView) {
        // The lower the field, the higher the lift: with the centre at 333.5, tag 104 brings the
        // panel's centre to 133.5. Lifts count from the screen's centre, so going from field to
        // field does not add them up. A tag not listed leaves the panel where it is.
        static const QHash<int, qreal> lifts{{100, 60}, {101, 80}, {102, 120}, {103, 160}, {104, 200}};
        if (lifts.contains(field->tag()))
            animateToCentre(panel, QPointF(centre.x() + 4, centre.y() - lifts.value(field->tag())));
    } else if (panel == logView || panel == weiXinLogin) {
        animateToCentre(panel, QPointF(centre.x(), centre.y() - 100));
    }
    return true;
}

bool SignInPopUp::textFieldShouldReturn(TextField *field)
{
    View *panel = field->superview();
    const int tag = field->tag();
    const bool registration = panel == regView || panel == weiXinregView;
    // Return moves on from tags 100 to 103 only; 104 is the last field, so no view with tag 105 is
    // looked for.
    if (registration && (tag < 100 || tag > 103))
        return true;
    if (registration || panel == logView || panel == weiXinLogin) {
        // The cast gives null both when no view has the next tag and when that view is not a text
        // field; the focus then stays where it is.
        if (auto *next = qobject_cast<TextField *>(panel->viewWithTag(tag + 1)))
            next->becomeFirstResponder();
    }
    return true;
}

void SignInPopUp::restoreLoginButton()
{
    logView->loginBtn->setUserInteractionEnabled(true);
    logView->loginBtn->setBackgroundImage(Images::named(QStringLiteral("dl-anniu-chang")));
}

void SignInPopUp::restoreRegisterButton()
{
    regView->trueRegisterBtn->setUserInteractionEnabled(true);
    regView->trueRegisterBtn->setBackgroundImage(Images::named(QStringLiteral("zc-anniu-chang")));
}

void SignInPopUp::restoreWeixinButton()
{
    weixinsq->setBackgroundImage(Images::named(QStringLiteral("img_dl_sq_weiixin")));
    weixinsq->setUserInteractionEnabled(true);
}

// The WeChat button is not included; restoreWeixinButton() handles it separately.
void SignInPopUp::jihuoanniu()
{
    restoreLoginButton();
    restoreRegisterButton();
}

QString SignInPopUp::getIPAddress()
{
    const QString address = NetworkEngineModule::engine().ipv4AddressOf(QStringLiteral("en0"));
    // The result is never empty, so a caller has to compare with "error" to notice a missing
    // address.
    return address.isEmpty() ? QStringLiteral("error") : address;
}
