// The follow-bet confirmation of CustomAlertView, a card pop-up.
#include "ui/CustomAlertView.h"

#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "ui/Custom.h"

namespace {

constexpr qreal kFollowCardRestTop = 150;
constexpr int kBetCardShownFields = 3;

}  // namespace

void CustomAlertView::followWithModel(const BetCardMessage &model, OkBlock witchblock)
{
    // The card on screen keeps its own block; this request leaves no trace.
    if (m_tishiBottonView)
        return;
    // A content of "12@A@50" shows as "12 期", "A" and "50 元宝". Fewer than three fields drops the
    // request before any state changes; fields after the third are not shown.
    const QStringList fields = model.messageContent.split(u'@');
    if (fields.size() < kBetCardShownFields)
        return;
    m_followOk = std::move(witchblock);
    m_messageMo = model;
    m_cus = new Custom;
    m_cusClosing = false;
    m_cus->username->setText(model.messageFrom);
    m_cus->qishu->setText(QStringLiteral("%1 期").arg(fields.at(0)));
    m_cus->leibie->setText(fields.at(1));
    m_cus->jine->setText(QStringLiteral("%1 元宝").arg(fields.at(2)));
    m_cus->quedingButton->setAction([this] { quedingAction(); });
    m_cus->quxiaoButton->setAction([this] { quxiaoAction(); });
    raiseCard(m_cus, kFollowCardRestTop);
}

// Confirming does not close the card: it stays up with its button off and greyed until
// gentouDismiss or a cancel. The block is tested before takeFirstPress, so a press without a block
// does not use up the button.
void CustomAlertView::quedingAction()
{
    if (!m_cus || m_cusClosing || !m_followOk || !takeFirstPress(m_cus->quedingButton))
        return;
    m_cus->quedingButton->setBackgroundImage(Images::named(QStringLiteral("img_tc_queding_duan_hui")),
                                             Button::State::Normal);
    // A copy: the block may end the card at once.
    const OkBlock ok = m_followOk;
    ok(QStringLiteral("确定"));
}

void CustomAlertView::quxiaoAction()
{
    if (!m_cus || m_cusClosing)
        return;
    // Set for the length of the slide, so a second cancel cannot start another close of the same
    // card, and a confirm press is ignored. The block is dropped at once, while the bet message is
    // kept until the card has gone.
    m_cusClosing = true;
    m_followOk = {};
    closeCard(m_cus, [this] {
        m_cus = nullptr;
        m_cusClosing = false;
        m_messageMo = {};
    });
}

// Restores the confirm button, then leaves by the cancel path, so the card's state is reset in one
// place. Does nothing when the card has already gone.
void CustomAlertView::gentouDismiss()
{
    if (!m_cus)
        return;
    m_cus->quedingButton->setBackgroundImage(Images::named(QStringLiteral("img_tc_queding_duan")),
                                             Button::State::Normal);
    m_cus->quedingButton->setUserInteractionEnabled(true);
    quxiaoAction();
}
