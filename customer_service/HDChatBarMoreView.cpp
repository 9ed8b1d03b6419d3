/*
 * Builds a panel with one photo button and its caption in a scroll view, plus a page control that
 * stays hidden. setupSubviewsForType creates the parts and sets the panel's height; layoutSubviews
 * then fits the scroll view and page control to the bounds, so the set-up has to come first. A tap
 * on the button is handed on through photoAction.
 */
#include "customer_service/HDChatBarMoreView.h"

#include "platform/core/LocalizedStrings.h"
#include "platform/views/Button.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"

// The type is ignored: every value gives the same panel.
void HDChatBarMoreView::setupSubviewsForType(int)
{
    m_scrollView = new ScrollView;
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    addSubview(m_scrollView);
    m_pageControl = new PageControl;
    m_pageControl->setNumberOfPages(1);
    m_pageControl->setCurrentPage(0);
    addSubview(m_pageControl);

    auto *photo = new Button(QRectF(25, 10, 50, 50));
    photo->setImage(Images::named(QStringLiteral("img_touzhu_gn_button_fasongtupian@2x.png")));
    photo->setImage(Images::named(QStringLiteral("img_touzhu_gn_button_fasongtupian_an@2x.png")),
                    Button::State::Highlighted);
    photo->setTag(photoButtonTag);
    // photoAction is looked up at the tap, so it may be set after this set-up; while it is empty a
    // tap does nothing.
    photo->setAction([this] {
        if (photoAction)
            photoAction();
    });
    m_scrollView->addSubview(photo);
    auto *label = new Label(QRectF(25, 60, 50, 20));
    label->setText(LocalizedStrings::text(QStringLiteral("图片")));
    label->setFont(Font::system(10));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setTextColor(Qt::black);
    m_scrollView->addSubview(label);

    const QRectF old = frame();
    // The button spans 10 to 60 and the caption 60 to 80, so 80 just holds both; the tall screen
    // gets 30 more.
    const qreal height = Screen::isTallScreen() ? 110 : 80;
    setFrame(QRectF(old.x(), old.y(), old.width(), height));
    // Fewer than two pages: the page control is not shown.
    m_pageControl->setHidden(true);
}

void HDChatBarMoreView::layoutSubviews()
{
    m_scrollView->setFrame(bounds());
    m_pageControl->setFrame(QRectF(0, bounds().height() - 20, bounds().width(), 20));
}
