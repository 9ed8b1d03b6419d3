/*
 * Moves a scroll view's bottom inset and offset in step with the keyboard notifications. start()
 * registers both observers and stop() drops them. The first frame change that passes the checks
 * saves the content size and inset, and hidden() puts them back and clears the saved mark.
 */
#include "wallet/KeyboardAvoidance.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/Keyboard.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextInput.h"
#include "platform/views/Window.h"

#include <QVariantMap>

#include <algorithm>

KeyboardAvoidance::KeyboardAvoidance(ScrollView *scrollView) : QObject(scrollView), m_scrollView(scrollView) {}

void KeyboardAvoidance::start()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::willChangeFrameNotification,
                       [this](const QVariant &userInfo) { frameChanged(userInfo); });
    center.addObserver(this, Keyboard::willHideNotification, [this](const QVariant &) { hidden(); });
}

void KeyboardAvoidance::stop() { NotificationCenter::defaultCenter().removeObserver(this); }

void KeyboardAvoidance::frameChanged(const QVariant &userInfo)
{
    const QRectF keyboard = userInfo.toMap().value(Keyboard::frameEndKey).toRectF();
    TextInput *field = Keyboard::editingInput();
    Window *window = Window::key();
    if (keyboard.isEmpty() || !field || !m_scrollView->isAncestorOf(field) || !window->isAncestorOf(m_scrollView))
        return;
    // Saved on the first change only: a later one finds the inset already altered and would
    // overwrite the original.
    if (!m_saved) {
        m_saved = true;
        m_contentSize = m_scrollView->contentSize();
        m_contentInset = m_scrollView->contentInset();
    }
    const QRectF scrollFrame(m_scrollView->mapTo(window, QPoint()), m_scrollView->size());
    // The part of the keyboard below the scroll view's own bottom edge covers nothing of it. A
    // keyboard 300 high ending at 800 over a scroll view ending at 750 gives 50 here and an inset
    // of 250.
    const qreal below = std::clamp(keyboard.bottom() - scrollFrame.bottom(), 0.0, keyboard.height());
    QMarginsF inset = m_scrollView->contentInset();
    inset.setBottom(keyboard.height() - below);
    m_scrollView->setContentInset(inset);

    const qreal offsetY = m_scrollView->contentOffset().y();
    const qreal fieldTop = field->mapTo(m_scrollView, QPoint()).y() + offsetY;
    const qreal visible = m_scrollView->bounds().height() - inset.top() - inset.bottom();
    // Half of the free height goes above the field, but at least 20 points: 400 visible and a
    // field of 40 leave 180.
    qreal target = fieldTop - std::max(20.0, (visible - field->bounds().height()) / 2) - inset.top();
    // The lower limit comes last, so it wins when the content is too short to scroll.
    target = std::max(std::min(target, m_scrollView->contentSize().height() - visible), -inset.top());
    m_scrollView->setContentOffset(QPointF(m_scrollView->contentOffset().x(), target), true);
}

void KeyboardAvoidance::hidden()
{
    if (!m_saved)
        return;
    m_saved = false;
    m_scrollView->setContentSize(m_contentSize);
    m_scrollView->setContentInset(m_contentInset);
}
