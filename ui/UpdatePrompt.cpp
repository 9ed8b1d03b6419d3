/*
 * Holds an update card back until the stage is clear, raises it, and runs the block after its
 * button has closed it.
 */
#include "ui/UpdatePrompt.h"

#include "platform/views/Button.h"
#include "ui/CardFrames.h"
#include "ui/CardStage.h"
#include "ui/PopupParts.h"

namespace {

constexpr qreal kPromptRestTop = 170;

}  // namespace

UpdatePrompt::UpdatePrompt(CardStage &stage, MakeCard makeCard, QObject *parent)
    : QObject(parent), m_stage(stage), m_makeCard(std::move(makeCard))
{
}

void UpdatePrompt::show(Block block)
{
    // Taken before the check, so a repeated call still replaces the block.
    m_block = std::move(block);
    if (m_card || m_waiting)
        return;
    // Set before the call, so that comeUp() can clear it even if the stage calls back at once.
    m_waiting = true;
    m_stage.whenClear(this, [this] { comeUp(); });
}

void UpdatePrompt::comeUp()
{
    m_waiting = false;
    Button *button = nullptr;
    m_card = m_makeCard(button);
    m_button = button;
    m_button->setAction([this] { press(); });
    m_stage.raise(m_card, CardFrames::below(m_card), CardFrames::atTop(m_card, kPromptRestTop));
}

void UpdatePrompt::press()
{
    if (!m_card || !m_button || !PopupParts::takeFirstPress(m_button))
        return;
    m_stage.lower(m_card, [this] {
        // The block is looked up only now, so one given while the card was going down is the one
        // that runs.
        m_card = nullptr;
        if (m_block)
            m_block(QStringLiteral("更新"));
    });
}
