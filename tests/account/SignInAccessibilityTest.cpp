#include "tests/account/SignInFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

// What a screen reader is told of a view: whether it shows, and its name.
bool exposedAsShowing(View *view)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    if (!accessible)
        return false;
    const QAccessible::State state = accessible->state();
    return !state.invisible && !state.offscreen;
}

QString exposedName(View *view) { return QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name); }

}  // namespace

TEST_F(SignInTest, AScreenReaderSeesOnlyThePanelOnScreen)
{
    openSignInFromTab(1);
    EXPECT_TRUE(exposedAsShowing(popUp->logView));
    EXPECT_TRUE(exposedAsShowing(popUp->logView->findPass));
    // Parked below the window.
    EXPECT_FALSE(exposedAsShowing(popUp->regView));
    EXPECT_FALSE(exposedAsShowing(popUp->regView->trueRegisterBtn));
    EXPECT_FALSE(exposedAsShowing(popUp->weiXinLogin));
    EXPECT_FALSE(exposedAsShowing(popUp->newAndOld));
    // Hidden on the binding panel, and wherever that panel is.
    EXPECT_FALSE(exposedAsShowing(popUp->weiXinLogin->zhuceButton));
    EXPECT_FALSE(exposedAsShowing(popUp->regView->testBtn));

    popUp->zhuceFromLogin();
    ASSERT_TRUE(testing_support::waitUntil([this] { return popUp->regView->center() == centre() + QPointF(4, 0); }));
    EXPECT_TRUE(exposedAsShowing(popUp->regView));
    EXPECT_TRUE(exposedAsShowing(popUp->regView->acountField));
    EXPECT_FALSE(exposedAsShowing(popUp->logView));
    // Faded out with the log-in panel.
    EXPECT_FALSE(exposedAsShowing(popUp->weixinsq));
}

TEST_F(SignInTest, AScreenReaderNamesTheFormsButtonsByTheirTitlesOrTheirPicturesWords)
{
    openSignInFromTab(1);
    const struct {
        View *button;
        const char *name;
    } cases[] = {
        {popUp->logView->findPass, "忘记密码?"},
        {popUp->logView->zhuceButton, "立即注册"},
        {popUp->regView->xieyiBut, "《注册协议》"},
        {popUp->regView->kefubutton, "注册遇到问题？联系客服"},
        {popUp->regView->xieyi2But, " 我已阅读并同意"},
        // Drawn as pictures: the words the pictures show.
        {popUp->logView->loginBtn, "登录"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(exposedName(c.button), QString::fromUtf8(c.name));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.button)->role(), QAccessible::Button);
    }
}
