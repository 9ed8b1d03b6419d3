#pragma once
#include "platform/views/View.h"

class Button;
class ImageView;
class Label;
class TextField;

// The withdrawal form's view: the bound card row, the balance, the amount
// and password fields, the free-withdrawal and fee hints and the confirm
// button. A plain view; the screen fills and drives it.
class withdrawCashView : public View {
    Q_OBJECT
public:
    static constexpr int amountTag = 100;

    explicit withdrawCashView(const QRectF &frame);

    Label *bankLab;
    Label *bankname;
    TextField *bankField;
    Button *addBankBtn;
    Label *balanceLab;
    Label *tishiLab;
    TextField *quField;
    TextField *tiField;
    Label *tishi2Lab;
    Label *tishi3Lab;
    Label *alerlLab;
    ImageView *tishiImage;
    Button *confirmBtn;
};
