#pragma once
#include "platform/views/View.h"

#include <QColor>
#include <QList>

// A row of dots, one per page of a paging view, centred in the control; the
// dot of the current page has its own colour. The dots are subviews
// (dots()), recoloured by updateDots whenever the pages or the current page
// change. It takes no touches.
class PageControl : public View {
    Q_OBJECT
public:
    explicit PageControl(const QRectF &frame = {}, QWidget *parent = nullptr);

    int numberOfPages() const { return int(m_dots.size()); }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_currentPage; }
    // Kept within the pages.
    virtual void setCurrentPage(int page);

    QColor pageIndicatorTintColor() const { return m_otherColor; }
    void setPageIndicatorTintColor(const QColor &color);
    QColor currentPageIndicatorTintColor() const { return m_currentColor; }
    void setCurrentPageIndicatorTintColor(const QColor &color);

    QList<View *> dots() const { return m_dots; }
    // Gives every dot the current page's colour or the other one.
    void updateDots();

    QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void layoutSubviews() override;

private:
    QList<View *> m_dots;
    int m_currentPage = 0;
    QColor m_otherColor;
    QColor m_currentColor;
};
