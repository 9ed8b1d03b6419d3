/*
 * Greys a submit button and gives it back through Common::activateButton().
 */
#include "ui/SubmitGuard.h"

#include "Common/Common.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"

#include <QPointer>

SubmitGuard::SubmitGuard(Button *button) : QObject(button), m_button(button) {}

void SubmitGuard::hold(const QString &greyImage, const QString &normalImage)
{
    // Remembered here because release() takes no arguments.
    m_normalImage = normalImage;
    m_button->setBackgroundImage(Images::named(greyImage));
    m_button->setUserInteractionEnabled(false);
}

void SubmitGuard::activateButton()
{
    Common::activateButton(m_button, m_normalImage);
}

void SubmitGuard::release() { activateButton(); }

std::function<void()> SubmitGuard::releaseLater()
{
    // A request may still hold this block after the button has deleted the guard, its child, so
    // the pointer must be weak.
    return [guard = QPointer<SubmitGuard>(this)] {
        if (guard)
            guard->release();
    };
}
