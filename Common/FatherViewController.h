#pragma once
#include "platform/views/ViewController.h"
#include "platform/views/View.h"

class ImageView;

// The base of most screens: a light grey background and, instead of a
// system bar, a navigation view at the top with an optional left button,
// right button and title image.
class FatherViewController : public ViewController {
    Q_OBJECT
public:
    explicit FatherViewController(QObject *parent = nullptr);

    // Each adds its views once; call after the view has loaded.
    void setNavTitleImg(const QString &imageName);
    void setNavLeftMenuBtn(const QString &imageName);
    void setNavRightMenuBtn(const QString &imageName);

    ImageView *backGroundView() const { return m_backGroundView; }
    View *navigationView() const { return m_navigationView; }
    ImageView *leftMenuImgView() const { return m_leftMenuImgView; }
    ImageView *rightMenuImgView() const { return m_rightMenuImgView; }
    ImageView *titleImg() const { return m_titleImg; }

    // 82 points, 88 on the tall screen.
    static qreal navigationViewHeight();
    // Where content below the navigation view starts: 64 points, 88 on the tall screen.
    static qreal contentTop();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The buttons' actions; subclasses override them.
    virtual void leftMenuBtnClick() {}
    virtual void rightMenuBtnClick() {}

private:
    void addMenuButton(ImageView *&imageView, qreal x, const QString &imageName, void (FatherViewController::*action)());

    ImageView *m_backGroundView = nullptr;
    View *m_navigationView = nullptr;
    ImageView *m_leftMenuImgView = nullptr;
    ImageView *m_rightMenuImgView = nullptr;
    ImageView *m_titleImg = nullptr;
};
