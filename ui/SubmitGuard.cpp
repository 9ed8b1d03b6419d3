#include "ui/SubmitGuard.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"

SubmitGuard::SubmitGuard(Button *button)
    : QObject(button), m_button(button), m_reEnable(new DispatchTimer(reEnableMs, false, [this] { activateButton(); }, this))
{
}

void SubmitGuard::start(const QString &greyImage, const QString &normalImage)
{
    m_normalImage = normalImage;
    m_button->setBackgroundImage(Images::named(greyImage));
    m_button->setUserInteractionEnabled(false);
    m_reEnable->start();
}

void SubmitGuard::activateButton()
{
    if (m_button->isUserInteractionEnabled())
        return;
    m_button->setBackgroundImage(Images::named(m_normalImage));
    m_button->setUserInteractionEnabled(true);
}

void SubmitGuard::cancelPending()
{
    m_reEnable->stop();
}

void SubmitGuard::release()
{
    cancelPending();
    activateButton();
}
