#pragma once
#include "platform/views/View.h"

#include <QList>
#include <functional>

class Button;

// Five stars side by side; a tap on a star fills it and those before it.
// Whole stars only: the count runs from 1 to 5.
class SatisfactionStars : public View {
    Q_OBJECT
public:
    explicit SatisfactionStars(const QRectF &frame = {}, QWidget *parent = nullptr);

    static constexpr int starCount = 5;

    int stars() const { return m_stars; }
    // Shows `stars` (clamped to 1..5) without telling onTap.
    void setStars(int stars);
    // Told the new count on every tap.
    void setOnTap(std::function<void(int stars)> onTap) { m_onTap = std::move(onTap); }
    // The star of `number` (1 to 5).
    Button *starButton(int number) const { return m_buttons.value(number - 1); }

private:
    QList<Button *> m_buttons;
    int m_stars = starCount;
    std::function<void(int)> m_onTap;
};
