#include "ui/SubmitGuard.h"

#include "Common/Common.h"
#include "platform/core/Dispatch.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"

SubmitGuard::SubmitGuard(Button *button)
    : QObject(button), m_button(button), m_reEnable(new DispatchTimer(reEnableMs, false, [this] { activateButton(); }, this))
{
}

void SubmitGuard::start(const QString &greyImage, const QString &normalImage)
{
    hold(greyImage, normalImage);
    m_reEnable->start();
}

void SubmitGuard::hold(const QString &greyImage, const QString &normalImage)
{
    m_normalImage = normalImage;
    m_button->setBackgroundImage(Images::named(greyImage));
    m_button->setUserInteractionEnabled(false);
}

void SubmitGuard::activateButton()
{
    Common::activateButton(m_button, m_normalImage);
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
