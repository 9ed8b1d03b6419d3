/*
 * Lays out the mute card once, from top to bottom, and afterwards keeps a single piece of changing
 * state, the chosen duration. The constructor makes the member row, the duration buttons, the
 * reason field and the action buttons. Each duration button leads to timeBtnClicked(), which
 * stores the choice as text and redraws the whole row. The three action buttons get their looks
 * here but no action, so the card itself never closes or reports anything.
 */
#include "ui/JinYanView.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/TextView.h"
#include "ui/PopupParts.h"

namespace {

constexpr qreal kMuteMargin = 20;
constexpr qreal kMuteDurationGap = 8;

QColor muteBorderGrey() { return Color::rgb(210, 210, 210); }
QColor muteChosenBlue() { return Color::rgb(19, 121, 208); }

Label *muteHeading(const QRectF &frame, const QString &text)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(15));
    label->setTextColor(PopupParts::textGrey());
    label->setText(text);
    return label;
}

Button *muteActionButton(const QRectF &frame, const QString &title, const QColor &fill)
{
    auto *button = new Button(frame);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setTitleColor(Color::rgb(255, 255, 255, 0.5), Button::State::Highlighted);
    button->setBackgroundColor(fill);
    button->setCornerRadius(4);
    return button;
}

}  // namespace

JinYanView::JinYanView(const QRectF &frame) : View(frame)
{
    // The width between the side margins, which the rows below share out: 275 - 2 * 20 = 235 at
    // the default size.
    const qreal inner = frame.width() - 2 * kMuteMargin;
    setBackgroundColor(Color::white());
    setCornerRadius(6);
    addSubview(PopupParts::headingLabel(QRectF(0, 14, frame.width(), 26), QStringLiteral("禁言")));

    faceImg = new ImageView(QRectF(kMuteMargin, 54, 60, 60));
    faceImg->setCornerRadius(30);
    faceImg->setClipsToBounds(true);
    faceImg->setContentMode(ImageView::ContentMode::AspectFill);
    addSubview(faceImg);
    nickName = new Label(QRectF(95, 60, frame.width() - 95 - kMuteMargin, 24));
    nickName->setFont(Font::bold(16));
    nickName->setTextColor(PopupParts::textGrey());
    addSubview(nickName);
    userLab = new Label(QRectF(95, 88, frame.width() - 95 - kMuteMargin, 20));
    userLab->setFont(Font::system(14));
    userLab->setTextColor(Color::rgb(136, 136, 136));
    addSubview(userLab);

    addSubview(muteHeading(QRectF(kMuteMargin, 130, inner, 20), QStringLiteral("禁言时间")));
    const QStringList durations = {QStringLiteral("一小时"), QStringLiteral("一天"), QStringLiteral("一个月"),
                                   QStringLiteral("永久")};
    // Four buttons and three gaps fill the inner width. At 235 that gives (235 - 24) / 4 = 52.75
    // each, with left edges at 20, 80.75, 141.5 and 202.25, so the last one ends at 255, exactly
    // on the right margin.
    const qreal durationWidth = (inner - 3 * kMuteDurationGap) / 4;
    for (int i = 0; i < durations.size(); ++i) {
        auto *button = new Button(QRectF(kMuteMargin + i * (durationWidth + kMuteDurationGap), 158, durationWidth, 32));
        button->setTitle(durations[i]);
        button->setFont(Font::system(14));
        button->setTitleColor(PopupParts::textGrey());
        button->setCornerRadius(4);
        // The index is captured by value, because the loop variable is gone by the time of a tap.
        // It is both the position in btnArry and the value stored in timeNum, so reordering the
        // titles changes what a choice means.
        button->setAction([this, i] { timeBtnClicked(i); });
        addSubview(button);
        btnArry.append(button);
    }

    addSubview(muteHeading(QRectF(kMuteMargin, 208, inner, 20), QStringLiteral("禁言理由")));
    liYouTextView = new TextView(QRectF(kMuteMargin, 236, inner, 110));
    liYouTextView->setPlaceholder(QStringLiteral("请输入禁言理由"));
    liYouTextView->setFont(Font::system(14));
    liYouTextView->setBorderWidth(1);
    liYouTextView->setBorderColor(muteBorderGrey());
    liYouTextView->setCornerRadius(4);
    // Asked before each edit. Only a replacement that is exactly one line break is refused and
    // ends editing; longer text that contains line breaks is let in.
    liYouTextView->setShouldChangeText([this](int, int, const QString &replacement) {
        if (replacement != QLatin1String("\n"))
            return true;
        liYouTextView->resignFirstResponder();
        return false;
    });
    addSubview(liYouTextView);

    // Three buttons with two gaps of 12: (235 - 24) / 3 is about 70.3 at the default width.
    const qreal actionWidth = (inner - 2 * 12) / 3;
    auto actionFrame = [&](int i) { return QRectF(kMuteMargin + i * (actionWidth + 12), 370, actionWidth, 40); };
    cancelBtn = muteActionButton(actionFrame(0), QStringLiteral("取消"), Color::rgb(170, 170, 170));
    okBtn = muteActionButton(actionFrame(1), QStringLiteral("禁言"), muteChosenBlue());
    blockedBtn = muteActionButton(actionFrame(2), QStringLiteral("封禁"), Color::rgb(226, 60, 57));
    for (Button *button : {cancelBtn, okBtn, blockedBtn})
        addSubview(button);

    // Must come after the loop that fills btnArry: it gives the row its first borders and makes
    // the stored choice and the highlighted button agree from the start.
    timeBtnClicked(0);
}

void JinYanView::timeBtnClicked(int index)
{
    timeNum = QString::number(index);
    // Restyles the whole row, not just the tapped button, so the earlier choice loses its blue
    // border and exactly one button stays selected.
    for (int i = 0; i < btnArry.size(); ++i) {
        const bool chosen = i == index;
        btnArry[i]->setBorderWidth(chosen ? 2 : 1);
        btnArry[i]->setBorderColor(chosen ? muteChosenBlue() : muteBorderGrey());
        btnArry[i]->setSelected(chosen);
    }
}
