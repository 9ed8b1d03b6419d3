#pragma once
#include "platform/views/View.h"

#include <functional>

class PageControl;
class ScrollView;

// The panel the toolbar's more button opens below the text field. What it
// offers is the app's: setupSubviewsForType builds it when the toolbar
// takes the panel, keeping its scroll view and page control in the two
// fields. Its items call photoAction.
class ChatBarMoreView : public View {
    Q_OBJECT
public:
    virtual void setupSubviewsForType(int type) = 0;
    std::function<void()> photoAction;

    ScrollView *scrollView() const { return m_scrollView; }
    PageControl *pageControl() const { return m_pageControl; }

protected:
    ScrollView *m_scrollView = nullptr;
    PageControl *m_pageControl = nullptr;
};
