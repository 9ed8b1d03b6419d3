#pragma once
#include "platform/views/View.h"

// A bar that fills from the left with the progress, from 0 to 1, in the
// tint colour over the track colour.
class ProgressView : public View {
    Q_OBJECT
public:
    explicit ProgressView(const QRectF &frame = {}, QWidget *parent = nullptr);

    float progress() const { return m_progress; }
    // Clamped to [0, 1]; animated, the bar grows or shrinks over 0.25 s.
    void setProgress(float progress, bool animated = false);
    QColor progressTintColor() const { return m_bar->backgroundColor(); }
    void setProgressTintColor(const QColor &color) { m_bar->setBackgroundColor(color); }
    QColor trackTintColor() const { return backgroundColor(); }
    void setTrackTintColor(const QColor &color) { setBackgroundColor(color); }

    QAccessible::Role accessibilityRole() const override { return QAccessible::ProgressBar; }

protected:
    void sizeChanged() override;

private:
    QRectF barFrame() const;

    View *m_bar;
    float m_progress = 0;
};
