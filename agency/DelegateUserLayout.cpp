// The views of the agent centre: the tabs, the direct form, the link panel
// over it, and the VIP section below.
#include "agency/DelegateUserViewController.h"

#include "agency/VipTierBox.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"

namespace {

constexpr qreal centreMargin = 15;
constexpr qreal tabHeight = 36;
constexpr qreal formRowHeight = 40;
constexpr qreal formRowStep = 50;
constexpr qreal captionWidth = 80;
// Enough to cover the whole form: three rows of 50, a gap of 10 and a button of 44 come to 204.
constexpr qreal linkPanelHeight = 235;

// The three tops build on one another, so moving the tabs moves the form and the VIP section too.
// With a navigation height of 64 they are 74, 150 and 395.
qreal tabsTop() { return FatherViewController::navigationViewHeight() + 10; }
qreal formTop() { return tabsTop() + 76; }
qreal vipTop() { return formTop() + linkPanelHeight + 10; }

Label *newLabel(const QRectF &frame, const QString &text, qreal size, const QColor &color)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(size));
    label->setTextColor(color);
    label->setText(text);
    return label;
}

TextField *newField(const QRectF &frame, const QString &placeholder, bool secure)
{
    auto *field = new TextField(frame);
    field->setFont(Font::system(15));
    field->setBackgroundColor(Color::white());
    field->setCornerRadius(4);
    field->setPlaceholder(placeholder);
    field->setSecureTextEntry(secure);
    return field;
}

}  // namespace

void DelegateUserViewController::buildTabs()
{
    // Each tab takes half of what the two side margins leave, 172.5 on a screen 375 wide.
    const qreal width = (Screen::width() - 2 * centreMargin) / 2;
    openClientLef = new Button(QRectF(centreMargin, tabsTop(), width, tabHeight));
    // This tab starts with its selected image because the link panel starts hidden. The other tab
    // gets its image in viewDidLoad, where it depends on m_type.
    openClientLef->setBackgroundImage(Images::named(QStringLiteral("img_zhijiekaihu_an")));
    openClientLef->setAccessibleName(QStringLiteral("直接开户"));
    openClientLef->setAction([this] { openClientLefClick(); });
    view()->addSubview(openClientLef);
    openClientRig = new Button(QRectF(centreMargin + width, tabsTop(), width, tabHeight));
    openClientRig->setAccessibleName(m_type == 2 ? QStringLiteral("分享链接") : QStringLiteral("链接开户"));
    openClientRig->setAction([this] { openClientRigClick(); });
    view()->addSubview(openClientRig);
    // Empty until showMemberId writes the id line into it.
    delegateIDLab = newLabel(QRectF(0, tabsTop() + tabHeight + 10, Screen::width(), 20), {}, 14, Color::rgb(102, 102, 102));
    delegateIDLab->setTextAlignment(Qt::AlignHCenter);
    view()->addSubview(delegateIDLab);
}

void DelegateUserViewController::buildForm()
{
    const qreal fieldLeft = centreMargin + captionWidth + 5;
    const qreal fieldWidth = Screen::width() - fieldLeft - centreMargin;
    const QColor captionColor = Color::rgb(51, 51, 51);
    // The references bind to the member pointers themselves, so the loop below both creates the
    // views and stores them in userLab, userText and the others. With plain pointers here the
    // members would stay unset.
    struct Row {
        Label *&caption;
        TextField *&field;
        QString captionText;
        QString placeholder;
        bool secure;
    };
    const Row rows[] = {
        {userLab, userText, QStringLiteral("账号:"), QStringLiteral("6~12位字母或数字"), false},
        {passLab, passText, QStringLiteral("密码:"), QStringLiteral("请输入密码"), true},
        {pass2Lab, pass2Text, QStringLiteral("确认密码:"), QStringLiteral("请再次输入密码"), true},
    };
    qreal y = formTop();
    for (const Row &row : rows) {
        row.caption = newLabel(QRectF(centreMargin, y, captionWidth, formRowHeight), row.captionText, 15, captionColor);
        row.caption->setTextAlignment(Qt::AlignRight);
        view()->addSubview(row.caption);
        row.field = newField(QRectF(fieldLeft, y, fieldWidth, formRowHeight), row.placeholder, row.secure);
        view()->addSubview(row.field);
        y += formRowStep;
    }
    // y has already moved one step past the last row: with formTop() at 150 the rows sit at 150,
    // 200 and 250, y ends at 300 and the button goes to 310.
    quedingBut = new Button(QRectF(30, y + 10, Screen::width() - 60, 44));
    quedingBut->setBackgroundImage(Images::named(QStringLiteral("img_daili_queding")));
    quedingBut->setAccessibleName(QStringLiteral("确定开户"));
    quedingBut->setAction([this] { queding(); });
    view()->addSubview(quedingBut);
}

void DelegateUserViewController::buildLinkPanel()
{
    const qreal width = Screen::width();
    // Full width and an opaque background let the panel cover the form, which was added to view()
    // earlier. The tabs therefore switch by showing or hiding this one view, and the form's fields
    // are left as they were.
    lianjieView = new View(QRectF(0, formTop(), width, linkPanelHeight));
    lianjieView->setBackgroundColor(Color::rgb(235, 235, 235));
    lianjieView->setHidden(true);
    view()->addSubview(lianjieView);

    const qreal copyWidth = 64;
    // The label stops 8 short of the copy button: on a screen 375 wide it is 273 wide and ends at
    // 288, and the button starts at 296.
    lianjieLab = newLabel(QRectF(centreMargin, 0, width - 2 * centreMargin - copyWidth - 8, 36), {}, 13,
                          Color::rgb(51, 51, 51));
    lianjieLab->setBackgroundColor(Color::white());
    lianjieLab->setCornerRadius(4);
    lianjieView->addSubview(lianjieLab);
    lianjieCopyBut = new Button(QRectF(width - centreMargin - copyWidth, 3, copyWidth, 30));
    lianjieCopyBut->setBackgroundImage(Images::named(QStringLiteral("img_tianxiecunkuan_fuzhi-2")));
    lianjieCopyBut->setFont(Font::system(14));
    lianjieCopyBut->setTitle(QStringLiteral("复制"));
    lianjieCopyBut->setTitleColor(Color::white());
    lianjieCopyBut->setAction([this] { lianjieCopy(); });
    lianjieView->addSubview(lianjieCopyBut);

    // The side of 140 equals qrCodeSide, the size getClientLinkUrl asks for when it makes the
    // image; change the two together. Positions here are relative to the panel, not the screen.
    zhenErweima = new ImageView(QRectF((width - 140) / 2, 46, 140, 140));
    zhenErweima->setBackgroundColor(Color::white());
    lianjieView->addSubview(zhenErweima);
    imageCopy = new Button(QRectF((width - 120) / 2, 196, 120, 30));
    imageCopy->setFont(Font::system(14));
    imageCopy->setTitle(QStringLiteral("保存二维码"));
    imageCopy->setTitleColor(Color::rgb(59, 133, 255));
    // getClientLinkUrl reveals the button once there is a code to save.
    imageCopy->setHidden(true);
    imageCopy->setAction([this] { downErweima(); });
    lianjieView->addSubview(imageCopy);
}

void DelegateUserViewController::buildVipSection()
{
    const qreal width = Screen::width() - 2 * centreMargin;
    const QColor textColor = Color::rgb(51, 51, 51);
    vipL1 = newLabel(QRectF(centreMargin, vipTop(), width, 20), QStringLiteral("VIP 分享规则"), 14, textColor);
    vipL1->setFont(Font::bold(14));
    // The dashes hold the place of the number until readNumbWithUrl replaces the whole line.
    vipL2 = newLabel(QRectF(centreMargin, vipTop() + 22, width, 18),
                     QStringLiteral("1.条件:VIP分享所发展的用户每天投注满 -- 次;"), 12, textColor);
    vipL3 = newLabel(QRectF(centreMargin, vipTop() + 40, width, 18), QStringLiteral("2.分享收益比例如下:"), 12,
                     textColor);
    for (Label *label : {vipL1, vipL2, vipL3})
        view()->addSubview(label);

    // The lines above end at vipTop() + 58, so this leaves a gap of 4. The box then runs to 10
    // above the screen's bottom: with vipTop() at 395 on a screen 667 high it starts at 457 and is
    // 200 high.
    const qreal tableTop = vipTop() + 62;
    // cellForRow dequeues its VipECell by the same "deleVip" name, so the two must change
    // together.
    const VipTierBox tiers = VipTierBox::make(
        view(), QRectF(centreMargin, tableTop, width, Screen::height() - tableTop - 10), QStringLiteral("deleVip"));
    // The parts are kept in members because viewDidLoad hides the box, heads and hint unless
    // m_type is 2, and readVipDatawithurl later fills the table and updates the hint.
    vipT1 = tiers.box;
    vipB1 = tiers.heads[0];
    vipB2 = tiers.heads[1];
    vipB3 = tiers.heads[2];
    tableView = tiers.table;
    tishiL = tiers.hint;
}
