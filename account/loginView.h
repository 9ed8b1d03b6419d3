#pragma once
#include "platform/views/View.h"

class Button;
class ImageView;
class Label;
class TextField;

// The log-in form of the sign-in pop-up, 276 x 270. It only draws its
// background: the pop-up reads and writes its fields, sets its title, hides
// its parts and attaches every action.
class loginView : public View {
    Q_OBJECT
public:
    loginView();

    ImageView *imag = nullptr;  // the background
    Label *loginLab = nullptr;
    TextField *acountField = nullptr;    // tag 10
    TextField *passWordField = nullptr;  // tag 11
    Button *loginBtn = nullptr;
    Button *findPass = nullptr;
    Button *zhuceButton = nullptr;
    Button *deleteBtn = nullptr;

protected:
    void draw(QPainter &painter) override;
};
