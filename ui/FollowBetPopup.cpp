/*
 * Runs one confirmation card from show to its removal by the stage. confirm hands the answer to
 * the block and leaves the card up; orderEnded then restores the button and closes through cancel.
 * m_closing covers the time the card is on its way down, when further presses do nothing.
 */
#include "ui/FollowBetPopup.h"

#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "ui/CardFrames.h"
#include "ui/CardStage.h"
#include "ui/PopupParts.h"

namespace {

constexpr qreal kFollowCardRestTop = 150;
constexpr int kBetCardShownFields = 3;

}  // namespace

FollowBetPopup::FollowBetPopup(CardStage &stage, QObject *parent) : QObject(parent), m_stage(stage) {}

void FollowBetPopup::show(const BetCardMessage &model, Block block)
{
    // The card on screen keeps its own block; this request leaves no trace.
    if (m_stage.isOccupied())
        return;
    const QStringList fields = model.messageContent.split(u'@');
    if (fields.size() < kBetCardShownFields)
        return;
    m_block = std::move(block);
    m_message = model;
    m_card = new Custom;
    m_closing = false;
    m_card->username->setText(model.messageFrom);
    m_card->qishu->setText(QStringLiteral("%1 期").arg(fields.at(0)));
    // Both places are filled in one pass, so a "%2" within the bet name stays plain text.
    m_card->leibie->setText(model.oddsText.isEmpty() ? fields.at(1)
                                                     : QStringLiteral("%1 (1:%2)").arg(fields.at(1), model.oddsText));
    m_card->jine->setText(QStringLiteral("%1 元宝").arg(fields.at(2)));
    m_card->quedingButton->setAction([this] { confirm(); });
    m_card->quxiaoButton->setAction([this] { cancel(); });
    m_stage.raise(m_card, CardFrames::below(m_card), CardFrames::atTop(m_card, kFollowCardRestTop));
}

void FollowBetPopup::confirm()
{
    // takeFirstPress comes last so that a press turned away by the other tests never reaches it.
    if (!m_card || m_closing || !m_block || !PopupParts::takeFirstPress(m_card->quedingButton))
        return;
    m_card->quedingButton->setBackgroundImage(Images::named(QStringLiteral("img_tc_queding_duan_hui")),
                                              Button::State::Normal);
    // A copy: the block may end the card at once.
    const Block block = m_block;
    block(QStringLiteral("确定"));
}

void FollowBetPopup::cancel()
{
    if (!m_card || m_closing)
        return;
    m_closing = true;
    // The block is dropped at once, but the card and message stay until the stage reports the card
    // lowered.
    m_block = {};
    m_stage.lower(m_card, [this] {
        m_card = nullptr;
        m_closing = false;
        m_message = {};
    });
}

void FollowBetPopup::orderEnded()
{
    if (!m_card)
        return;
    m_card->quedingButton->setBackgroundImage(Images::named(QStringLiteral("img_tc_queding_duan")),
                                              Button::State::Normal);
    m_card->quedingButton->setUserInteractionEnabled(true);
    cancel();
}
