#pragma once
#include "platform/views/View.h"

#include <QHash>
#include <QPointer>
#include <functional>

class ActivityIndicator;
class Label;
class ScrollView;

// Pull-to-refresh controls of a scroll view, which owns them once attached;
// attaching one lets an empty or short content be pulled (vertical bounce,
// always).
// A control goes from Idle to Pulling while a drag has pulled it fully into
// view, and back when the drag lets go of it; released while Pulling, or
// told beginRefreshing, it is Refreshing: it stays in view (the scroll
// view's inset makes room for it) and runs its block. endRefreshing brings
// it back to Idle from any state and gives the room back.
//
// The look: a centred line of text for each state (setTitle) with a
// spinner while refreshing. A control with a look of its own (the service
// chat's drop header) overrides stateDidChange and layoutSubviews and hides
// stateLabel.
class RefreshControl : public View {
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing, NoMoreData };
    using Block = std::function<void()>;

    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    void setRefreshingBlock(Block block) { m_block = std::move(block); }
    void setTitle(const QString &title, State state);
    QString title(State state) const { return m_titles.value(state); }

    void beginRefreshing();
    void endRefreshing();

    ScrollView *scrollView() const { return m_scrollView; }
    Label *stateLabel() const { return m_stateLabel; }
    ActivityIndicator *spinner() const { return m_spinner; }

protected:
    RefreshControl(ScrollView *scrollView, qreal height, Block block);

    void setState(State state);
    virtual void stateDidChange(State previous);
    void layoutSubviews() override;
    // How far the current offset pulls the control past the content's
    // resting edge, in points (negative while it is not pulled).
    virtual qreal pulledDistance() const = 0;
    // The way the offset moves to pull the control in: -1 up the content, 1 down it.
    virtual qreal pullSign() const = 0;
    // Where the control stands over the scroll view, following the content.
    virtual void place() = 0;
    // Takes or gives back the room the control needs while refreshing.
    virtual void keepRoom(bool keep) = 0;

private:
    void scrolled();
    void released();

    QPointer<ScrollView> m_scrollView;
    State m_state = State::Idle;
    Block m_block;
    QHash<State, QString> m_titles;
    Label *m_stateLabel;
    ActivityIndicator *m_spinner;
};

// Above the content's top; pulled down, it refreshes.
class RefreshHeader : public RefreshControl {
    Q_OBJECT
public:
    static constexpr qreal height = 54;
    explicit RefreshHeader(ScrollView *scrollView, Block block = {});

protected:
    qreal pulledDistance() const override;
    qreal pullSign() const override;
    void place() override;
    void keepRoom(bool keep) override;
};

// Below the content's bottom; pulled up, it loads more. Hidden while the
// content is empty. With no more data it says so and takes no pulls until
// endRefreshing or resetNoMoreData.
class RefreshFooter : public RefreshControl {
    Q_OBJECT
public:
    static constexpr qreal height = 44;
    explicit RefreshFooter(ScrollView *scrollView, Block block = {});

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    qreal pulledDistance() const override;
    qreal pullSign() const override;
    void place() override;
    void keepRoom(bool keep) override;
};
