/*
 * Builds the whole registration form in its constructor, from fixed rows measured against a width
 * of 284. The five fields come from a table, and the parts below them have their own frames, so a
 * change in row height or count means moving those by hand. Some parts start hidden and wait for
 * the owner to show them. The background is added first and fitted to the bounds at each draw.
 */
#include "account/registerView.h"

#include "account/SignInFormParts.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"

namespace {

// Makes a small message label that starts hidden; the caller has to add it to the view.
Label *registerHint(const QRectF &frame, const QColor &color)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(11));
    label->setTextColor(color);
    label->setHidden(true);
    return label;
}

}  // namespace

registerView::registerView() : View(QRectF(0, 0, 284, 390))
{
    const qreal width = bounds().width();
    backImage = SignInFormParts::background();
    addSubview(backImage);
    titeLab = SignInFormParts::title(width, QStringLiteral("注册账号"));
    addSubview(titeLab);
    deleteBtn = SignInFormParts::closeButton(width);
    addSubview(deleteBtn);

    const QRectF first(25, 60, width - 50, 32);
    // Each row holds the address of a member pointer, so the loop can both create the field and
    // store it in that member.
    const struct {
        TextField **field;
        int tag;
        const char *placeholder;
        bool secure;
    } fields[] = {
        {&acountField, 100, "账号：6~12位字母或数字", false},
        {&passField, 101, "密码：6~12位字母或数字", true},
        {&pass2Field, 102, "请再次输入密码", true},
        {&recPeople, 103, "推荐人ID（选填）", false},
        {&nickname, 104, "昵称：不超过6位，需要中文", false},
    };
    // Rows start at 60, 100, 140, 180 and 220, and the last ends at 252, just above the hints at
    // 254. The bound 5 has to match the table's length.
    for (int i = 0; i < 5; ++i) {
        *fields[i].field = SignInFormParts::field(first.translated(0, 40 * i), QString::fromUtf8(fields[i].placeholder),
                                                  fields[i].secure);
        (*fields[i].field)->setTag(fields[i].tag);
        addSubview(*fields[i].field);
    }

    const QColor red = Color::rgb(240, 60, 60);
    // The four hints share one frame, so two shown together would overlap.
    souceLable = registerHint(QRectF(25, 254, width - 50, 18), red);
    addSubview(souceLable);
    tishiPassword = registerHint(QRectF(25, 254, width - 50, 18), red);
    addSubview(tishiPassword);
    tishiNick = registerHint(QRectF(25, 254, width - 50, 18), red);
    addSubview(tishiNick);
    tishiPass = registerHint(QRectF(25, 254, width - 50, 18), red);
    addSubview(tishiPass);

    xieyi2But = new Button(QRectF(25, 274, 120, 22));
    xieyi2But->setImage(Images::named(QStringLiteral("img_dlzc_gouxuankuang")));
    xieyi2But->setFont(Font::system(12));
    xieyi2But->setTitle(QStringLiteral(" 我已阅读并同意"));
    xieyi2But->setTitleColor(Color::rgb(102, 102, 102));
    addSubview(xieyi2But);
    // The tick lies within the left end of the button before it and is added later, so it stands
    // over the button's own image.
    xieyiImag = new ImageView(QRectF(29, 277, 16, 16));
    xieyiImag->setImageNamed(QStringLiteral("img_dlzc_gouxuan"));
    addSubview(xieyiImag);
    xieyiBut = SignInFormParts::textButton(QRectF(145, 274, 80, 22), QStringLiteral("《注册协议》"));
    addSubview(xieyiBut);

    // This label and the button after it share one frame at the right end of the account field:
    // both it and the field end at 259.
    testLab = new Label(QRectF(width - 75, 60, 50, 32));
    testLab->setHidden(true);
    addSubview(testLab);
    testBtn = new Button(QRectF(width - 75, 60, 50, 32));
    testBtn->setHidden(true);
    addSubview(testBtn);

    // The button ends at 350, which leaves room for the help link from 352 to 378 within the
    // height of 390.
    trueRegisterBtn = new Button(QRectF((width - 210) / 2, 300, 210, 50));
    trueRegisterBtn->setBackgroundImage(Images::named(QStringLiteral("zc-anniu-chang")));
    addSubview(trueRegisterBtn);
    kefubutton = SignInFormParts::textButton(QRectF((width - 200) / 2, 352, 200, 26), QStringLiteral("注册遇到问题？联系客服"));
    addSubview(kefubutton);
}

void registerView::draw(QPainter &painter)
{
    SignInFormParts::fillBackground(backImage, bounds());
    View::draw(painter);
}
