#pragma once
#include "platform/views/View.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <array>
#include <functional>

class DispatchTimer;
class Label;

// The body of the two marquee views: one line of text, shown as "  text  "
// on four labels side by side, moves left by one label width per cycle
// without end. 60 s after it was made it gives its owner the one-time
// signal "xiaoshi" through the block, if one is set then.
class MarqueeStrip : public View {
    Q_OBJECT
public:
    using Block = std::function<void(const QString &)>;

    // Whole seconds of the text's length (UTF-16 units) divided by 5.
    static double displayDurationForString(const QString &text);

    // Cycles again from where the labels rest. A call while cycles still
    // run (also after stop, before the stopped cycle has ended) only lets
    // them go on: one chain of cycles at a time.
    void start();
    // The running cycle ends as usual and no new one begins.
    void stop();
    // The 60-second timer's action.
    void afterDelayHiden();

    double timeInterval() const { return m_timeInterval; }
    bool isStop() const { return m_isStop; }
    QRectF rectMark1() const { return m_rectMarks[0]; }
    QRectF rectMark2() const { return m_rectMarks[1]; }
    QRectF rectMark3() const { return m_rectMarks[2]; }
    QRectF rectMark4() const { return m_rectMarks[3]; }
    // Front first.
    QList<Label *> labelArr() const { return m_labelArr; }
    DispatchTimer *timer() const { return m_timer; }

protected:
    MarqueeStrip(const QRectF &frame, const QString &title, const QColor &textColor);
    Block m_block;

private:
    void paomaAnimate();
    // Front label behind the others, the rest to the first resting places.
    void rotateLabels();

    double m_timeInterval = 0;
    std::array<QRectF, 4> m_rectMarks;
    QList<Label *> m_labelArr;
    DispatchTimer *m_timer;
    bool m_isStop = false;
    bool m_cycling = false;
};
