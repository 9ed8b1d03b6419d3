#pragma once
#include "Common/TabBarRoot.h"
#include "account/SignInPopUp.h"
#include "platform/views/NavigationController.h"
#include "platform/views/View.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class Button;

// The root of the screens: four tab roots, each in its own navigation
// controller, under a bar of four buttons drawn here. Every tap of a tab
// button first passes the version gate (a newer version known from the
// server only shows the update alert) and then the sign-in gate (tabs 1
// to 3 need a signed-in member, otherwise the sign-in pop-up opens).
//
// The sign-in pop-up (account/) stands on its view; the tab root opens it
// and, after a sign-in, shows the tab that asked for it.
//
// The tab navigation controllers are its children: the shown one gets the
// appearance calls of the tab root itself (a screen pushed over the tab
// bar, a modal presentation) and of every tab switch.
class CustomTabBarViewController : public TabBarRoot,
                                   public NavigationControllerDelegate,
                                   public SignInPopUp::Host {
    Q_OBJECT
public:
    explicit CustomTabBarViewController(QObject *parent = nullptr);
    ~CustomTabBarViewController() override;

    // The four tab navigation controllers; the tab root adopts them.
    void setViewControllers(const QList<NavigationController *> &controllers);
    QList<NavigationController *> viewControllers() const;

    // Shows the tab; an index that is not one of the tabs is ignored.
    void setSelectedIndex(int index) override;
    int selectedIndex() const override { return m_selectedIndex; }

    void tabBarButtonClicked(Button *button);
    void willShowViewController(NavigationController &navigation, ViewController *controller,
                                bool animated) override;
    // `direction` is 1 when the stack grew or kept its size, 0 when it shrank; neither uses it.
    void showTabBar(int direction, bool animated);
    void hideTabBar(int direction, bool animated);

    // The sign-in pop-up, which stands on this screen's view; null until first needed.
    SignInPopUp *signIn() const { return m_signIn; }
    int loginIndex() const;
    void setLoginIndex(int index);
    bool isFromShouYe() const;
    void setIsFromShouYe(bool fromShouYe);
    void checkShouYeIsLogin(std::function<void(const QString &)> block) override;
    virtual void tanchulogin();
    void tanchuNewUserReg() override;
    void touchesEnded();

    // 48 points, 78 on the tall screen.
    static qreal barHeight();

    View *tabView = nullptr;

protected:
    void loadView() override;
    void viewDidLoad() override;
    QList<ViewController *> visibleChildren() const override;

    ViewController *signInScreen() override { return this; }
    void showSignedInTab(int index, bool byLogIn) override;

private:
    // A tab tapped while the member's record was still being read.
    QPointer<Button> m_tapWhileReading;
    void buildTabBar();
    void refreshRechargeTab();
    void showTab(int index, bool selected);
    NavigationController *shownTab() const;
    SignInPopUp &popUp();

    QList<QPointer<NavigationController>> m_viewControllers;
    int m_selectedIndex = -1;
    QStringList nomalImageArray;
    QStringList hightlightedImageArray;
    QStringList tabBarTitleArray;
    std::optional<QList<QPointer<ViewController>>> previousNavViewController;
    SignInPopUp *m_signIn = nullptr;
};
