/*
 * Builds the common frame of a screen: viewDidLoad adds the background and the navigation view,
 * and the setters then put a title or buttons into that navigation view. They need it to exist, so
 * a subclass must run the base viewDidLoad before calling them. A tap on either button ends in a
 * virtual method that the subclass overrides.
 */
#include "Common/FatherViewController.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"

namespace {

const qreal menuButtonSize = 44;
const QSizeF titleSize(77, 24);

// How far below the navigation view's top its buttons and title sit.
qreal buttonTop() { return Screen::isTallScreen() ? 40 : 20; }
// Lines the title's centre up with the buttons': 30 + 24 / 2 and 20 + 44 / 2 are both 42, and on
// the tall screen both come to 62.
qreal titleTop() { return Screen::isTallScreen() ? 50 : 30; }

}  // namespace

FatherViewController::FatherViewController(QObject *parent) : ViewController(parent) {}

qreal FatherViewController::navigationViewHeight() { return Screen::isTallScreen() ? 88 : 82; }

// On other screens this is 18 points less than the navigation view's height, so the view's lower
// strip overlaps the content.
qreal FatherViewController::contentTop() { return Screen::isTallScreen() ? 88 : 64; }

void FatherViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_backGroundView = new ImageView(QRectF(0, 0, Screen::width(), Screen::height()));
    m_backGroundView->setBackgroundColor(Color::rgb(235, 235, 235));
    view()->addSubview(m_backGroundView);

    m_navigationView = new View(QRectF(0, 0, Screen::width(), navigationViewHeight()));
    view()->addSubview(m_navigationView);
    auto *navigationBackground = new ImageView(m_navigationView->bounds());
    navigationBackground->setImageNamed(Screen::isTallScreen() ? QStringLiteral("navback_iphonex")
                                                               : QStringLiteral("navback"));
    m_navigationView->addSubview(navigationBackground);
}

void FatherViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Subviews added since loading lie above both views, so the order is restored at each
    // appearance: background behind everything, navigation view over the content.
    view()->sendSubviewToBack(m_backGroundView);
    view()->bringSubviewToFront(m_navigationView);
}

void FatherViewController::setNavTitleImg(const QString &imageName)
{
    m_titleImg = new ImageView(QRectF(QPointF((Screen::width() - titleSize.width()) / 2, titleTop()), titleSize));
    m_titleImg->setImageNamed(imageName);
    m_navigationView->addSubview(m_titleImg);
}

void FatherViewController::setNavLeftMenuBtn(const QString &imageName)
{
    addMenuButton(m_leftMenuImgView, 0, imageName, &FatherViewController::leftMenuBtnClick);
}

void FatherViewController::setNavRightMenuBtn(const QString &imageName)
{
    addMenuButton(m_rightMenuImgView, Screen::width() - menuButtonSize, imageName,
                  &FatherViewController::rightMenuBtnClick);
}

void FatherViewController::addMenuButton(ImageView *&imageView, qreal x, const QString &imageName,
                                         void (FatherViewController::*action)())
{
    // The picture and the button share one frame; the button is added last, so it lies over the
    // picture and gets the tap.
    const QRectF frame(x, buttonTop(), menuButtonSize, menuButtonSize);
    imageView = new ImageView(frame);
    imageView->setImageNamed(imageName);
    m_navigationView->addSubview(imageView);
    auto *button = new Button(frame);
    // The call goes through a pointer to a virtual method, so it reaches the subclass's override.
    button->setAction([this, action] { (this->*action)(); });
    m_navigationView->addSubview(button);
}
