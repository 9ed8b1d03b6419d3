/*
 * Shows one message twice over: a plain layout of title, time and body, and above it a scrolling
 * text view with the same contents. Heights are measured from the text before the labels are made,
 * because every frame depends on the one above it. The message and its type must be set before the
 * view loads, as both are read only then.
 */
#include "lobby/MessageCountVC.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextLayout.h"

namespace {

// The text's inset from the text view's edges: 5 at the sides, 8 above and below.
constexpr qreal textSideInset = 5;
constexpr qreal textTopInset = 8;

qreal measuredHeight(const QString &text, qreal fontSize, qreal width)
{
    // Wraps by words at the given width, as detailLabel does, so the height matches a label of the
    // same font and width without extra line spacing.
    TextLayout::Options options;
    options.font = Font::system(fontSize);
    options.width = width;
    options.wrap = TextLayout::Wrap::Words;
    return TextLayout(AttributedString(text), options).height();
}

Label *detailLabel(const QRectF &frame, qreal fontSize, const QColor &color, const QString &text)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    // Zero lifts the limit on lines, so long text wraps instead of being cut to one line.
    label->setNumberOfLines(0);
    label->setLineBreakMode(Label::LineBreak::WordWrap);
    label->setText(text);
    return label;
}

}  // namespace

MessageCountVC::MessageCountVC(QObject *parent) : FatherViewController(parent) {}

void MessageCountVC::sethangjianju(Label *label) { label->setLineSpacing(5); }

void MessageCountVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    // Any type but 1, the initial 0 included, gets the personal message's title picture.
    setNavTitleImg(m_types == 1 ? QStringLiteral("img_gonggaoxiangqing_zi") : QStringLiteral("img_xiaoxineirong_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    buildLayout();
    // Comes after buildLayout so that the text view is added later and lies over the plain layout.
    buildTextView();
}

void MessageCountVC::buildLayout()
{
    const qreal width = Screen::width() - 40;
    const qreal titleHeight = measuredHeight(m_messageM.Title(), 16, width);
    const qreal bodyHeight = measuredHeight(m_messageM.Message(), 15, width);
    // The 45 covers the fixed spaces: 10 above the title, 5 and 14 for the time, 10 before the
    // body, and 6 left below it. On a screen 667 high, a title of 20 and a body of 100 need 165,
    // so the screen's 604 is used.
    heightLine = std::max(Screen::height() - 63, titleHeight + bodyHeight + 45);

    auto *content = new View(QRectF(0, navigationViewHeight(), Screen::width(), heightLine));
    content->setBackgroundColor(Color::white());
    titleLab = detailLabel(QRectF(20, 10, width, titleHeight), 16, Color::rgb(51, 51, 51), m_messageM.Title());
    timeLab = detailLabel(QRectF(20, titleLab->frame().bottom() + 5, width, 14), 13, Color::rgb(183, 183, 183),
                          m_messageM.Add_Time());
    neirongLab = detailLabel(QRectF(20, timeLab->frame().bottom() + 10, width, bodyHeight), 15,
                             Color::rgb(51, 51, 51), m_messageM.Message());
    sethangjianju(neirongLab);
    for (Label *label : {titleLab, timeLab, neirongLab})
        content->addSubview(label);
    view()->addSubview(content);
}

void MessageCountVC::buildTextView()
{
    const qreal top = navigationViewHeight();
    // A measured height above 20 means that the title does not fit on one line. It then gets 40
    // instead of 20, one more blank line goes before the body, and the time and line move down by
    // 20: from 40 and 60 to 60 and 80.
    const bool longTitle = measuredHeight(m_messageM.Title(), 16, Screen::width() - 40) > 20;
    // The blank lines above the body make room for the title, time and line.
    const qreal shift = longTitle ? 20 : 0;

    textView = new ScrollView(QRectF(10, top, Screen::width() - 20, Screen::height() - top));
    textView->setBackgroundColor(Color::white());
    textView->setShowsHorizontalScrollIndicator(false);
    const qreal textWidth = textView->bounds().width() - 2 * textSideInset;
    const QString breaks = longTitle ? QStringLiteral("\n\n\n\n") : QStringLiteral("\n\n\n");
    textLabel = detailLabel(QRectF(textSideInset, textTopInset, textWidth, 0), 13, Color::rgb(51, 51, 51),
                            breaks + m_messageM.Message());
    // Must precede the measuring below, or the height would lack the spacing between the lines and
    // the end of the text would be cut off.
    sethangjianju(textLabel);
    const qreal textHeight = textLabel->sizeThatFits(QSizeF(textWidth, TextLayout::kUnlimited)).height();
    textLabel->setFrame(QRectF(textLabel->frame().topLeft(), QSizeF(textWidth, textHeight)));
    textView->addSubview(textLabel);

    auto *title = detailLabel(QRectF(5, 10, Screen::width() - 30, longTitle ? 40 : 20), 15, Color::rgb(51, 51, 51),
                              m_messageM.Title());
    auto *time = detailLabel(QRectF(5, 40 + shift, Screen::width() - 30, 14), 13, Color::rgb(183, 183, 183),
                             m_messageM.Add_Time());
    auto *line = new View(QRectF(5, 60 + shift, Screen::width() - 30, 1));
    line->setBackgroundColor(Color::rgb(239, 239, 244));
    for (View *part : std::initializer_list<View *>{title, time, line})
        textView->addSubview(part);
    // Repeats the top inset below the text, so the last line does not end at the very edge when
    // scrolled down.
    textView->setContentSize(QSizeF(textView->bounds().width(), textLabel->frame().bottom() + textTopInset));
    view()->addSubview(textView);
}

void MessageCountVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
