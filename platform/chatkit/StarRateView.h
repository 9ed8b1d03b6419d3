#pragma once
#include "platform/views/View.h"

#include <functional>

// Five stars to rate with. A tap on a star lights it and those before it:
// whole stars only, so the score is 0.2, 0.4, 0.6, 0.8 or 1.0.
class StarRateView : public View {
    Q_OBJECT
public:
    static constexpr int numberOfStars = 5;

    explicit StarRateView(const QRectF &frame = {});

    // Stars lit, 1 to 5.
    int stars() const { return m_stars; }
    void setStars(int stars);
    double score() const { return m_stars / double(numberOfStars); }
    // Told the new score after each tap.
    std::function<void(double score)> scoreChanged;

protected:
    void draw(QPainter &painter) override;
    void touchBegan(const Touch &touch) override;
    void touchEnded(const Touch &touch) override;

private:
    QRectF starRect(int index) const;

    int m_stars = numberOfStars;
};
