#pragma once
#include <QMarginsF>
#include <QObject>
#include <QSizeF>
#include <QVariant>

class ScrollView;

// Keeps the field being edited in a scroll view clear of the keyboard while
// started: on each keyboard frame change it gives the scroll view bottom room
// for the keyboard and scrolls the field to the middle of what stays
// visible; when the keyboard goes down the scroll view's size and insets
// come back as they were.
class KeyboardAvoidance : public QObject {
    Q_OBJECT
public:
    explicit KeyboardAvoidance(ScrollView *scrollView);

    void start();
    void stop();

private:
    void frameChanged(const QVariant &userInfo);
    void hidden();

    ScrollView *m_scrollView;
    bool m_saved = false;
    QSizeF m_contentSize;
    QMarginsF m_contentInset;
};
