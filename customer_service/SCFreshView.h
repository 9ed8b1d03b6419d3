#pragma once
#include "platform/views/ActivityIndicator.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/ScrollView.h"

#include <QPointer>

class DispatchTimer;

// The service chat's pull-down header: a grey drop that stretches with the
// pull and, past 90 points, shrinks back and turns into a spinner. It sends
// value-changed (the refresh request) once per pull, when the pull passes
// 90 points, and stays a 40-point band until endRefresh.
class SCFreshView : public RefreshControl {
    Q_OBJECT
public:
    static constexpr qreal restHeight = 40;
    static constexpr qreal pullThreshold = 90;

    explicit SCFreshView(ScrollView *scrollView);

    // The drop's radii and waist for a stretch, as drawRect draws them.
    struct Drop {
        qreal upperRadius = 0;
        qreal lowerRadius = 0;
        qreal stretch = 0;
        qreal sideRadius = 0;
    };
    static Drop dropFor(qreal csHeight);

    bool animating() const { return m_animating; }
    bool isfreshing() const { return m_freshing; }
    qreal CSHeight() const { return m_csHeight; }
    ActivityIndicator *act() const { return m_act; }
    // Told when a refresh starts (the control's value-changed).
    std::function<void()> valueChanged;

    // Follows the scroll view's content offset (negative while pulled down).
    void observeValueForKeyPath(qreal contentOffsetY);
    void beginRefresh();
    void changeBack();
    void endRefresh();

protected:
    void draw(QPainter &painter) override;
    void layoutSubviews() override;
    void stateDidChange(State previous) override;
    qreal pulledDistance() const override { return -1; }
    qreal pullSign() const override { return -1; }
    void place() override;
    void keepRoom(bool keep) override;

private:
    void drawRect(QPainter &painter);

    bool m_animating = false;
    bool m_freshing = false;
    qreal m_csHeight = 0;
    QPointer<ActivityIndicator> m_act;
    DispatchTimer *m_timer = nullptr;
};
