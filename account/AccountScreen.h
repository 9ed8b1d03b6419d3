#pragma once
#include "Common/FatherViewController.h"

#include <QString>
#include <functional>

class Button;
class Label;
class TextField;

// What the account forms share: the back button popping the screen, the
// keyboard going with a tap beside the fields, the "提示" alert whose OK
// acts only while the screen still stands, and the look of their rows.
class AccountScreen : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    void popScreen();

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override { popScreen(); }

    // The alert "提示" with `text`; `ok` runs after its OK unless the screen has gone.
    void tip(const QString &text, std::function<void()> ok = {});
    // The same for a reply that may come after `screen` has gone (null then):
    // the alert shows on the window all the same.
    static void tip(AccountScreen *screen, const QString &text, std::function<void()> ok = {});
    // A title image `width` wide in place of the base screen's.
    void setWideTitle(const QString &imageName, qreal width);

    // A caption on the left of a row at `y`, and the row's field with a blank
    // margin of 10 points.
    Label *addCaption(qreal y, const QString &text);
    TextField *addField(qreal y, const QString &placeholder);
    // The get-code button at the right of `codeField`'s row, which narrows to make room.
    Button *addCodeButton(TextField *codeField);
    // A wide button at `y` with its normal and pressed pictures.
    Button *addWideButton(qreal y, const QString &normal, const QString &highlighted);
    static constexpr qreal rowHeight = 44;
    static constexpr qreal rowPitch = 54;
};
