#include "customer_service/SuspensionAssistiveTouch.h"

#include "Common/AppState.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"

SuspensionAssistiveTouch::SuspensionAssistiveTouch(const QRectF &frame)
    : View(frame), m_touchButton(new Button(QRectF(QPointF(0, 0), frame.size())))
{
    const QImage picture = Images::named(AppState::shared()->isHaveKeFuMessage
                                             ? QStringLiteral("img_touzhu_gn_button_kefuxf_hongdian")
                                             : QStringLiteral("img_touzhu_gn_button_kefuxf"));
    for (Button::State state : {Button::State::Normal, Button::State::Disabled, Button::State::Highlighted})
        m_touchButton->setBackgroundImage(picture, state);
    addSubview(m_touchButton);
}
