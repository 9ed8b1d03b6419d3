/*
 * Shows a single notice card and signs the user out once it has been acknowledged. show builds the
 * card, has the stage raise it and covers the message label with a rich-text copy. The button
 * leads to acknowledge, which runs the caller's hook, lowers the card through the stage and signs
 * out when the stage calls back. The card pointer is the only state: while it is set, further show
 * calls do nothing.
 */
#include "ui/DroppedNoticePopup.h"

#include "Common/Common.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "ui/CTTextDisplayView.h"
#include "ui/CTTextStyleModel.h"
#include "ui/CardFrames.h"
#include "ui/CardStage.h"
#include "ui/PopupParts.h"

#include <limits>

namespace {

constexpr qreal kNoticeRestTop = 170;

}  // namespace

DroppedNoticePopup::DroppedNoticePopup(CardStage &stage, CTTextDisplayViewDelegate *links,
                                       std::function<void()> beforeClose, QObject *parent)
    : QObject(parent), m_stage(stage), m_links(links), m_beforeClose(std::move(beforeClose))
{
}

void DroppedNoticePopup::show()
{
    if (m_card)
        return;
    m_card = new Dropped;
    m_card->knowButton->setAction([this] { acknowledge(); });
    // Both frames are worked out from the card, so it must be built with its size before this
    // call.
    m_stage.raise(m_card, CardFrames::below(m_card), CardFrames::atTop(m_card, kNoticeRestTop));
    layRichTextOverTishi1();
}

void DroppedNoticePopup::layRichTextOverTishi1()
{
    auto style = std::make_shared<CTTextStyleModel>();
    style->lineSpace = 5;
    style->numberOfLines = -1;
    style->highlightBackgroundColor = Color::clear();
    style->font = Font::system(13);
    style->textColor = Color::rgb(51, 51, 51);
    style->keyColor = Color::rgb(59, 133, 255);
    Label *label = m_card->tishi1;
    // The label is 220 wide, so the text is measured at 188 and the copy is made 192 wide, with
    // the height left open for the whole message.
    const qreal height = CTTextDisplayView::getRowHeightWithText(
        label->text(), QSizeF(label->frame().width() - 32, std::numeric_limits<qreal>::max()), style);
    auto *copy = new CTTextDisplayView(QRectF(label->frame().topLeft(), QSizeF(label->frame().width() - 28, height)));
    copy->setStyleModel(style);
    copy->setBackgroundColor(Color::clear());
    copy->delegate = m_links;
    copy->setText(label->text());
    m_card->addSubview(copy);
    // The layout shows the message once: in its rich-text copy.
    label->setHidden(true);
}

void DroppedNoticePopup::acknowledge()
{
    // One sign-out per notice, however often its button is pressed.
    if (!m_card || !PopupParts::takeFirstPress(m_card->knowButton))
        return;
    // The hook is optional. It runs after the press has been taken, so once per card, and before
    // the card starts to go down.
    if (m_beforeClose)
        m_beforeClose();
    m_stage.lower(m_card, [this] {
        // Cleared before the sign-out, so that a later show can build a new notice.
        m_card = nullptr;
        Common::forcedSignOut();
    });
}
