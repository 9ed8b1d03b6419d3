#pragma once
#include "platform/views/View.h"

class Button;
class ImageView;
class Label;
class TextField;

// The registration form of the sign-in pop-up, 284 x 390. It only draws its
// background: the pop-up reads and writes its fields, sets its title, hides
// its parts and attaches every action. The fields carry the tags 100 to 104
// that the pop-up's checks tell them apart by.
class registerView : public View {
    Q_OBJECT
public:
    registerView();

    ImageView *backImage = nullptr;
    Label *titeLab = nullptr;
    TextField *acountField = nullptr;  // 100
    TextField *passField = nullptr;    // 101
    TextField *pass2Field = nullptr;   // 102
    TextField *recPeople = nullptr;    // 103, the referrer's member id
    TextField *nickname = nullptr;     // 104
    Label *souceLable = nullptr;       // the form's message line
    Label *tishiPassword = nullptr;    // per-field hints, hidden
    Label *tishiNick = nullptr;
    Label *tishiPass = nullptr;
    ImageView *xieyiImag = nullptr;  // the agreement's tick
    Button *xieyi2But = nullptr;     // ticks and unticks the agreement
    Button *xieyiBut = nullptr;      // opens the agreement page
    Button *trueRegisterBtn = nullptr;
    Button *kefubutton = nullptr;
    Label *testLab = nullptr;
    Button *testBtn = nullptr;
    Button *deleteBtn = nullptr;

protected:
    void draw(QPainter &painter) override;
};
