#pragma once
#include "platform/views/View.h"

class DispatchTimer;

// A spinning wheel of twelve spokes, white or grey, 20 points across
// (37 for the large white style). Hidden while stopped, unless
// hidesWhenStopped is switched off. It turns on the timer queue's timeline,
// so a held clock stops it.
class ActivityIndicator : public View {
    Q_OBJECT
public:
    enum class Style { White, WhiteLarge, Gray };

    explicit ActivityIndicator(Style style = Style::White, QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    void setColor(const QColor &color);

    QAccessible::Role accessibilityRole() const override { return QAccessible::Animation; }

protected:
    void draw(QPainter &painter) override;

private:
    DispatchTimer *m_timer;
    QColor m_color;
    int m_step = 0;
    bool m_hidesWhenStopped = true;
};
