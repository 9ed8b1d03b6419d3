/*
 * Keeps a row of round dot subviews in step with a page count and a current page. The list of dots
 * is itself the count, so a new count adds or deletes dots before they are recoloured.
 */
#include "platform/views/PageControl.h"

#include "platform/views/Color.h"

namespace {

constexpr qreal kDotSize = 7;
constexpr qreal kDotPitch = 16;

}  // namespace

PageControl::PageControl(const QRectF &frame, QWidget *parent)
    : View(frame, parent), m_otherColor(Color::rgb(255, 255, 255, 0.35)), m_currentColor(Color::white())
{
    setUserInteractionEnabled(false);
}

void PageControl::setNumberOfPages(int pages)
{
    pages = qMax(0, pages);
    while (m_dots.size() > pages)
        delete m_dots.takeLast();
    while (m_dots.size() < pages) {
        auto *dot = new View(QRectF(0, 0, kDotSize, kDotSize));
        dot->setCornerRadius(kDotSize / 2);
        addSubview(dot);
        m_dots.append(dot);
    }
    // When pages go, the current page falls back to the last one left: page 4 of 5 becomes page 2
    // of 3. With no pages it is 0.
    m_currentPage = qBound(0, m_currentPage, qMax(0, pages - 1));
    updateDots();
    setNeedsLayout();
}

void PageControl::setCurrentPage(int page)
{
    // Clamped to the present count, so set the number of pages first.
    m_currentPage = qBound(0, page, qMax(0, numberOfPages() - 1));
    updateDots();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_otherColor = color;
    updateDots();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentColor = color;
    updateDots();
}

void PageControl::updateDots()
{
    for (int i = 0; i < m_dots.size(); ++i)
        m_dots[i]->setBackgroundColor(i == m_currentPage ? m_currentColor : m_otherColor);
}

QSizeF PageControl::sizeThatFits(const QSizeF &size) const
{
    return QSizeF(numberOfPages() * kDotPitch, qMax(size.height(), kDotSize));
}

void PageControl::layoutSubviews()
{
    const qreal rowWidth = numberOfPages() * kDotPitch;
    // Each dot is centred in a 16-point cell: 3 pages in a width of 100 start at 26 + 4.5 = 30.5,
    // then 46.5 and 62.5.
    const qreal left = (bounds().width() - rowWidth) / 2 + (kDotPitch - kDotSize) / 2;
    const qreal top = (bounds().height() - kDotSize) / 2;
    for (int i = 0; i < m_dots.size(); ++i)
        m_dots[i]->setFrame(QRectF(left + i * kDotPitch, top, kDotSize, kDotSize));
}
