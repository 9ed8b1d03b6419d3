/*
 * Lays out a row of star buttons once, at construction, and keeps the lit ones in step with the
 * count, which both taps and callers change through setStars.
 */
#include "customer_service/SatisfactionStars.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"

#include <algorithm>

namespace {

const qreal starSide = 40;

}  // namespace

SatisfactionStars::SatisfactionStars(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    // A width of 320 leaves 120 for six gaps of 20, so the stars start at 20, 80, 140 and so on;
    // below 200 the gap stays 0.
    const qreal gap = std::max(0.0, (frame.width() - starCount * starSide) / (starCount + 1));
    for (int number = 1; number <= starCount; ++number) {
        auto *star = new Button(QRectF(gap + (number - 1) * (starSide + gap), 0, starSide, frame.height()));
        star->setFont(Font::system(30));
        star->setTitle(QStringLiteral("☆"));
        star->setTitle(QStringLiteral("★"), Button::State::Selected);
        star->setTitleColor(Color::rgb(255, 165, 0));
        star->setAccessibleName(QStringLiteral("%1 ★").arg(number));
        star->setAction([this, number] {
            // The count is set first, so stars() already gives the new value inside the callback.
            setStars(number);
            if (m_onTap)
                m_onTap(number);
        });
        addSubview(star);
        m_buttons << star;
    }
    setStars(starCount);
}

void SatisfactionStars::setStars(int stars)
{
    m_stars = std::clamp(stars, 1, starCount);
    for (int index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setSelected(index < m_stars);
}
