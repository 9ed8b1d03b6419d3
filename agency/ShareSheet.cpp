/*
 * Builds a share sheet over the key window, slides it in and takes it away again. show() creates
 * the sheet, sizes it, builds its content and starts the opening animation. The items, the cancel
 * button and a touch outside the panel all end in close(), which runs once, animates the panel out
 * and deletes the sheet. A chosen target is reported from close() as the closing animation starts,
 * not when it ends.
 */
#include "agency/ShareSheet.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Touch.h"
#include "platform/views/Window.h"

namespace {

constexpr qreal sheetItemSide = 50;
constexpr qreal sheetItemTop = 20;
constexpr qreal sheetNameHeight = 24;
constexpr qreal sheetCancelHeight = 50;
constexpr double sheetSeconds = 0.25;

struct TargetLook {
    QString picture;
    QString name;
};

// The picture name and the visible name of a target; a new target needs its own case here, or its
// item stays without picture and text.
TargetLook lookOf(ShareSheet::Target target)
{
    switch (target) {
    case ShareSheet::Target::WeChatChat:
        return {QStringLiteral("share_wechat"), QStringLiteral("微信好友")};
    case ShareSheet::Target::WeChatMoments:
        return {QStringLiteral("share_moments"), QStringLiteral("微信朋友圈")};
    case ShareSheet::Target::Sms:
        return {QStringLiteral("share_sms"), QStringLiteral("短信")};
    case ShareSheet::Target::Email:
        return {QStringLiteral("share_email"), QStringLiteral("邮件")};
    }
    return {};
}

}  // namespace

ShareSheet *ShareSheet::show(const QList<Target> &targets, OnTarget onTarget)
{
    Window *window = Window::key();
    auto *sheet = new ShareSheet(std::move(onTarget));
    // The frame has to be set before build(), which takes the width of the panel and its columns
    // from the sheet's bounds.
    sheet->setFrame(window->bounds());
    sheet->build(targets);
    window->addSubview(sheet);
    // The panel starts just below the bottom edge, so the animation has a position to slide up
    // from.
    sheet->m_panel->setFrame(sheet->panelFrameAt(sheet->bounds().height()));
    Animation::animate(sheet, sheetSeconds, [sheet] {
        sheet->setBackgroundColor(Color::rgb(0, 0, 0, 0.5));
        // The top edge that leaves the whole panel visible: the sheet's height less the panel's.
        sheet->m_panel->setFrame(sheet->panelFrameAt(sheet->bounds().height() - sheet->m_panel->frame().height()));
    });
    return sheet;
}

ShareSheet::ShareSheet(OnTarget onTarget) : m_onTarget(std::move(onTarget)) { setBackgroundColor(Color::clear()); }

void ShareSheet::build(const QList<Target> &targets)
{
    const qreal width = bounds().width();
    m_panel = new View;
    m_panel->setBackgroundColor(Color::white());
    // The columns share the width equally, 80 each for four targets on a width of 320. An empty
    // list takes the full width, which avoids a division by zero.
    const qreal column = targets.isEmpty() ? width : width / targets.size();
    for (int index = 0; index < targets.size(); ++index) {
        const Target target = targets.at(index);
        const TargetLook look = lookOf(target);
        // The button spans the whole column, picture and name included, so a tap beside the
        // picture counts too.
        auto *item = new Button(QRectF(index * column, sheetItemTop, column, sheetItemSide + sheetNameHeight));
        item->setAccessibleName(look.name);
        auto *picture = new ImageView(QRectF((column - sheetItemSide) / 2, 0, sheetItemSide, sheetItemSide));
        picture->setImageNamed(look.picture);
        item->addSubview(picture);
        auto *name = new Label(QRectF(0, sheetItemSide, column, sheetNameHeight));
        name->setFont(Font::system(12));
        name->setTextColor(Color::rgb(51, 51, 51));
        name->setTextAlignment(Qt::AlignHCenter);
        name->setText(look.name);
        item->addSubview(name);
        item->setAction([this, target] {
            // The closure takes its own copy of the callback, so the call does not depend on the
            // sheet's member while the sheet is being closed.
            close([onTarget = m_onTarget, target] {
                if (onTarget)
                    onTarget(target);
            });
        });
        m_panel->addSubview(item);
        m_items.append(item);
    }
    // The margin above and below the items, the picture and the name: 20 * 2 + 50 + 24 = 114.
    const qreal cancelTop = sheetItemTop * 2 + sheetItemSide + sheetNameHeight;
    auto *line = new View(QRectF(0, cancelTop, width, 0.5));
    line->setBackgroundColor(Color::rgb(220, 220, 220));
    m_panel->addSubview(line);
    m_cancel = new Button(QRectF(0, cancelTop, width, sheetCancelHeight));
    m_cancel->setFont(Font::system(15));
    m_cancel->setTitle(QStringLiteral("取消"));
    m_cancel->setTitleColor(Color::rgb(59, 133, 255));
    m_cancel->setAction([this] { close({}); });
    m_panel->addSubview(m_cancel);
    // Tall screens get 34 points of white under the cancel button, which makes the panel 198 high
    // instead of 164.
    const qreal bottom = Screen::isTallScreen() ? 34 : 0;
    m_panel->setFrame(QRectF(0, 0, width, cancelTop + sheetCancelHeight + bottom));
    addSubview(m_panel);
}

QRectF ShareSheet::panelFrameAt(qreal top) const
{
    return QRectF(0, top, m_panel->frame().width(), m_panel->frame().height());
}

void ShareSheet::close(const std::function<void()> &afterwards)
{
    // A second tap during the closing animation must not report another target or schedule the
    // deletion again.
    if (m_closing)
        return;
    m_closing = true;
    setUserInteractionEnabled(false);
    Animation::animate(
        this, sheetSeconds,
        [this] {
            setBackgroundColor(Color::clear());
            // A top edge at the sheet's full height puts the panel back where the opening
            // animation began.
            m_panel->setFrame(panelFrameAt(bounds().height()));
        },
        [this](bool) { deleteLater(); });
    // Empty for the cancel button and for a touch outside the panel, which report nothing.
    if (afterwards)
        afterwards();
}

void ShareSheet::touchEnded(const Touch &touch)
{
    // Touches on the white panel between the items leave the sheet open.
    if (!m_panel->frame().contains(touch.locationInView(this)))
        close({});
}
