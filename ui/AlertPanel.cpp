#include "ui/AlertPanel.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextColumn.h"
#include "ui/CTTextDisplayView.h"
#include "ui/CustomAlertView.h"
#include "ui/PopupParts.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>

namespace AlertPanels {

namespace {

constexpr qreal kPanelWidth = 280;
constexpr qreal kHeaderHeight = 44;
constexpr qreal kRichTextWidth = 240;
constexpr qreal kRichTextTop = 50;
constexpr qreal kUnbounded = std::numeric_limits<int>::max();
// Screens of text laid out at once; a longer text is laid out as it is scrolled to.
constexpr qreal kWholeTextScreens = 3;

using PopupParts::ButtonPictures;
using PopupParts::textGrey;

QColor noticeBlue() { return Color::rgb(59, 133, 255); }

ImageView *whitePanel(const QRectF &frame)
{
    auto *panel = new ImageView(frame);
    panel->setBackgroundColor(Color::white());
    panel->setCornerRadius(4);
    panel->setUserInteractionEnabled(true);
    return panel;
}

// A white panel `height` high in a scroll view of `frame`, which scrolls it when it is taller.
std::pair<ScrollView *, ImageView *> scrollingPanel(const QRectF &frame, qreal height)
{
    auto *scroll = new ScrollView(frame);
    scroll->setCornerRadius(4);
    scroll->setClipsToBounds(true);
    scroll->setContentSize(QSizeF(frame.width(), height));
    ImageView *panel = whitePanel(QRectF(0, 0, frame.width(), height));
    scroll->addSubview(panel);
    return {scroll, panel};
}

// The header strip with its divider and the title label filling it.
Label *addHeader(ImageView *panel, const QString &title)
{
    const qreal width = panel->frame().width();
    auto *header = new ImageView(QRectF(0, 0, width, kHeaderHeight));
    auto *divider = new View(QRectF(0, kHeaderHeight - 0.8, width, 0.8));
    divider->setBackgroundColor(Color::rgb(238, 238, 238));
    header->addSubview(divider);
    Label *titleLabel = PopupParts::headingLabel(header->bounds(), title);
    header->addSubview(titleLabel);
    panel->addSubview(header);
    return titleLabel;
}

Button *addButton(ImageView *panel, const QRectF &frame, const ButtonPictures &pictures)
{
    Button *button = PopupParts::pictureButton(frame, pictures);
    panel->addSubview(button);
    return button;
}

// 210 x 50, centred, its bottom 10 above the panel's bottom.
QRectF longButtonFrame(const ImageView *panel)
{
    const QRectF area = panel->bounds();
    return QRectF((area.width() - 210) / 2, area.height() - 60, 210, 50);
}

Label *multiLineLabel(qreal fontSize, const QColor &color, qreal width)
{
    return PopupParts::textLabel(QRectF(0, 0, width, 0), fontSize, color);
}

qreal fittingHeight(const Label *label)
{
    return label->sizeThatFits(QSizeF(label->frame().width(), kUnbounded)).height();
}

// The panel height for a content that is `contentHeight` high: 20 more per line.
int messagePanelHeight(qreal contentHeight)
{
    return static_cast<int>(contentHeight) / 17 * 20 + 130;
}

// The recharge panel for a rich text that is `contentHeight` high: its long button 10 below it.
int rechargePanelHeight(qreal contentHeight)
{
    return static_cast<int>(kRichTextTop + contentHeight + 70);
}

ButtonPictures longButtonPictures(const QString &butType)
{
    if (butType == QLatin1String("1"))
        return {QStringLiteral("img_cz_bd_chang"), QStringLiteral("img_cz_bd_chang_an")};
    if (butType == QLatin1String("2"))
        return {QStringLiteral("img_cz_anniu_chang_chongxinlianjie"),
                QStringLiteral("img_cz_anniu_chang_chongxinlianjie_an")};
    return {QStringLiteral("img_nicheng_qd_chang"), QStringLiteral("img_nicheng_qd_an_chang")};
}

// The content of an alert's text: `label`, measured by `measure`, for a text laid out within a
// few screens of `screenHeight`; for a longer one a text column in the label's stead, laid out
// as it is scrolled to.
struct Content {
    View *view = nullptr;
    TextColumn *column = nullptr;
    qreal height = 0;
};

Content contentOf(const AttributedString &text, Label *label, qreal width, qreal screenHeight,
                  const std::function<qreal()> &measure)
{
    auto column = std::make_unique<TextColumn>(text, label->layoutOptions(width));
    column->layOutTo(kWholeTextScreens * screenHeight);
    if (column->isLaidOutWhole())
        return {label, nullptr, measure()};
    delete label;
    const qreal height = std::ceil(column->laidOutHeight());
    TextColumn *kept = column.release();
    return {kept, kept, height};
}

// Lays a text out until it reaches `y`, from its top; returns the height of what it has laid out.
using LayOutTo = std::function<qreal(qreal y)>;

LayOutTo columnLayOutTo(TextColumn *column)
{
    return [column](qreal y) {
        column->layOutTo(y);
        return std::ceil(column->laidOutHeight());
    };
}

// Lays `content` out a screen ahead of what `scroll` shows, now and as it scrolls, and grows
// the panel with it to `panelHeight` of the text laid out, moving the views below the text
// down as the panel grows.
void growWithScrolling(ScrollView *scroll, ImageView *panel, View *content, const LayOutTo &layOutTo,
                       const QList<View *> &below, const std::function<int(qreal contentHeight)> &panelHeight)
{
    const auto grow = [=] {
        const qreal contentHeight =
            layOutTo(scroll->visibleContentRect().bottom() - content->frame().top() + scroll->frame().height());
        if (contentHeight <= content->frame().height())
            return;
        const int height = panelHeight(contentHeight);
        const qreal grown = height - panel->frame().height();
        content->setFrame(QRectF(content->frame().topLeft(), QSizeF(content->frame().width(), contentHeight)));
        panel->setFrame(QRectF(panel->frame().topLeft(), QSizeF(panel->frame().width(), height)));
        scroll->setContentSize(QSizeF(scroll->contentSize().width(), height));
        for (View *view : below)
            if (view)
                view->setFrame(view->frame().translated(0, grown));
    };
    grow();
    QObject::connect(scroll, &ScrollView::didScroll, content, grow);
}

// The white panel of a message form, `height` high, with its title: centred on the screen, or
// in a scroll view of the screen's height when it is taller, so that its buttons can be reached.
AlertPanel messagePanel(View *alertView, const QString &title, int height)
{
    const QRectF screen = alertView->bounds();
    const QRectF centred((screen.width() - kPanelWidth) / 2, (screen.height() - height) / 2, kPanelWidth, height);
    AlertPanel result;
    if (height <= screen.height()) {
        result.panel = whitePanel(centred);
        result.root = result.panel;
    } else {
        std::tie(result.root, result.panel) =
            scrollingPanel(QRectF(centred.left(), 0, kPanelWidth, static_cast<int>(screen.height())), height);
    }
    addHeader(result.panel, title);
    return result;
}

// The long button of the button kind, or cancel and OK buttons, at the foot of the panel.
void addMessageButtons(AlertPanel &form, const QString &butType, bool withCancel)
{
    ImageView *panel = form.panel;
    if (withCancel) {
        const QRectF cancelFrame(30, panel->frame().height() - 70, 100, 60);
        form.cancelButton = addButton(panel, cancelFrame,
                                      {QStringLiteral("img_tc_quxiao_duan"), QStringLiteral("img_tc_quxiao_duan_an")});
        form.okButton = addButton(panel, cancelFrame.translated(120, 0),
                                  {QStringLiteral("img_tc_queding_duan"), QStringLiteral("img_tc_queding_duan_an")});
    } else {
        form.okButton = addButton(panel, longButtonFrame(panel), longButtonPictures(butType));
    }
}

}  // namespace

AlertPanel message(View *alertView, const QString &title, const AttributedString &content,
                   const QString &butType, bool withCancel)
{
    Label *contentLabel = multiLineLabel(15, textGrey(), 260);
    contentLabel->setTextAlignment(Qt::AlignHCenter);
    const QRectF screen = alertView->bounds();
    // A text of many screens is laid out in its own fonts.
    const Content shown = contentOf(content, contentLabel, 260, screen.height(), [&] {
        // Measured by its characters in the label's font; the text's own fonts do not count.
        contentLabel->setText(content.string());
        const qreal height = fittingHeight(contentLabel);
        contentLabel->setAttributedText(content);
        return height;
    });
    View *contentView = shown.view;
    const qreal contentHeight = shown.height;

    AlertPanel result = messagePanel(alertView, title, messagePanelHeight(contentHeight));
    contentView->setFrame(QRectF((kPanelWidth - 260) / 2, kHeaderHeight + 16, 260, contentHeight));
    result.panel->addSubview(contentView);
    result.content = contentView;
    addMessageButtons(result, butType, withCancel);
    if (shown.column)
        growWithScrolling(qobject_cast<ScrollView *>(result.root), result.panel, shown.column,
                          columnLayOutTo(shown.column), {result.okButton, result.cancelButton}, messagePanelHeight);
    alertView->addSubview(result.root);
    return result;
}

AlertPanel recharge(View *alertView, const QString &title, const QString &markup, const QString &butType,
                    CTTextDisplayViewDelegate *delegate)
{
    auto style = std::make_shared<CTTextStyleModel>();
    style->lineSpace = 5;
    style->numberOfLines = -1;
    style->highlightBackgroundColor = Color::clear();
    style->font = Font::system(15);
    style->textColor = textGrey();
    style->keyColor = noticeBlue();
    auto richText = std::make_unique<CTTextDisplayView>(QRectF(0, kRichTextTop, kRichTextWidth, 0));
    richText->setBackgroundColor(Color::clear());
    richText->setStyleModel(style);
    richText->delegate = delegate;
    richText->setText(markup);
    const qreal screenHeight = alertView->bounds().height();
    const qreal firstHeight = richText->rowHeightWithin(kWholeTextScreens * screenHeight);

    if (!richText->isLaidOutWhole()) {
        // A text of many screens is the panel's content, laid out as it is scrolled to.
        AlertPanel result = messagePanel(alertView, title, rechargePanelHeight(firstHeight));
        richText->setFrame(QRectF((kPanelWidth - kRichTextWidth) / 2, kRichTextTop, kRichTextWidth, firstHeight));
        CTTextDisplayView *content = richText.release();
        result.panel->addSubview(content);
        result.content = content;
        result.richText = content;
        addMessageButtons(result, butType, false);
        growWithScrolling(qobject_cast<ScrollView *>(result.root), result.panel, content,
                          [content](qreal y) { return content->rowHeightWithin(y); }, {result.okButton},
                          rechargePanelHeight);
        alertView->addSubview(result.root);
        return result;
    }

    AlertPanel result = message(alertView, title, AttributedString(markup), butType, false);
    result.content->setHidden(true);
    // Centred by the width the text takes, its markup included.
    Label *measure = multiLineLabel(15, textGrey(), kRichTextWidth);
    measure->setText(markup);
    const qreal textWidth = measure->sizeThatFits(QSizeF(kRichTextWidth, kUnbounded)).width();
    delete measure;
    // One line's height at least; a longer text gets all its lines.
    const qreal height = qMax<qreal>(25, richText->rowHeightWithin(kUnbounded));
    richText->setFrame(QRectF((kPanelWidth - textWidth) / 2, kRichTextTop, kRichTextWidth, height));
    result.richText = richText.release();
    result.panel->addSubview(result.richText);
    return result;
}

AlertPanel notice(View *alertView, const QString &title, const QString &titleOne, const QString &content,
                  const QString &time)
{
    const QRectF screen = alertView->bounds();
    const qreal width = screen.width() - 40;
    const qreal textWidth = screen.width() - 70;

    Label *subtitleLabel = multiLineLabel(16, noticeBlue(), textWidth);
    subtitleLabel->setText(titleOne);
    Label *contentLabel = multiLineLabel(14, textGrey(), textWidth);
    contentLabel->setText(content);
    CustomAlertView::sethangjianju(contentLabel);
    const qreal subtitleHeight = fittingHeight(subtitleLabel);
    const Content shown = contentOf(AttributedString(content), contentLabel, textWidth, screen.height(),
                                    [contentLabel] { return fittingHeight(contentLabel); });
    View *contentView = shown.view;
    const qreal contentHeight = shown.height;
    const auto boxHeightFor = [subtitleHeight](qreal contentHeight) {
        return static_cast<int>(subtitleHeight + contentHeight + 160);
    };
    const int boxHeight = boxHeightFor(contentHeight);
    const int visibleHeight = qMin(boxHeight, static_cast<int>(screen.height()));

    const auto [scroll, panel] = scrollingPanel(
        QRectF((screen.width() - width) / 2, (screen.height() - visibleHeight) / 2, width, visibleHeight), boxHeight);

    const Label *titleLabel = addHeader(panel, title);
    subtitleLabel->setFont(Font::system(15));
    subtitleLabel->setFrame(QRectF((width - textWidth) / 2, titleLabel->frame().bottom() + 16, textWidth,
                                   subtitleHeight));
    panel->addSubview(subtitleLabel);
    contentView->setFrame(QRectF((width - textWidth) / 2, subtitleLabel->frame().bottom() + 10, textWidth,
                                 contentHeight));
    panel->addSubview(contentView);
    auto *timeLabel = new Label(QRectF(20, contentView->frame().bottom() + 12, width - 40, 16));
    timeLabel->setFont(Font::system(13));
    timeLabel->setTextColor(noticeBlue());
    timeLabel->setTextAlignment(Qt::AlignRight);
    timeLabel->setText(time);
    panel->addSubview(timeLabel);

    Button *ok = addButton(panel, longButtonFrame(panel),
                           {QStringLiteral("img_cz_anniu_wd"), QStringLiteral("img_cz_anniu_wd_an")});
    if (shown.column)
        growWithScrolling(scroll, panel, shown.column, columnLayOutTo(shown.column), {timeLabel, ok}, boxHeightFor);
    alertView->addSubview(scroll);
    return AlertPanel{scroll, panel, ok};
}

}  // namespace AlertPanels
