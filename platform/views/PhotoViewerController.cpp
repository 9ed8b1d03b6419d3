/*
 * Lays the pictures side by side in a paging scroll view, one view-sized page each, and derives
 * the current page from the scroll offset instead of storing it.
 */
#include "platform/views/PhotoViewerController.h"

#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TapGesture.h"

#include <cmath>

PhotoViewerController::PhotoViewerController(const QList<QImage> &images, QObject *parent)
    : ViewController(parent), m_images(images)
{
}

int PhotoViewerController::currentPage() const
{
    const qreal width = m_pages ? m_pages->bounds().width() : 0;
    // Rounds to the nearest page: an offset of 620 with pages 400 wide is 1.55, so page 2. Before
    // the view has loaded, or at zero width, the answer is 0.
    return width > 0 ? int(std::lround(m_pages->contentOffset().x() / width)) : 0;
}

void PhotoViewerController::viewDidLoad()
{
    View *root = view();
    root->setBackgroundColor(Qt::black);
    const QSizeF page = root->bounds().size();
    m_pages = new ScrollView(root->bounds());
    m_pages->setPagingEnabled(true);
    m_pages->setShowsHorizontalScrollIndicator(false);
    m_pages->setShowsVerticalScrollIndicator(false);
    // The content is one page wide per picture, matching the frames below, which start at
    // multiples of the page width.
    m_pages->setContentSize(QSizeF(page.width() * m_images.size(), page.height()));
    for (qsizetype i = 0; i < m_images.size(); ++i) {
        auto *picture = new ImageView(QRectF(QPointF(page.width() * qreal(i), 0), page));
        picture->setContentMode(ImageView::ContentMode::AspectFit);
        picture->setImage(m_images[i].isNull() ? Images::brokenPicture() : m_images[i]);
        m_pages->addSubview(picture);
    }
    // Sits on the scroll view, so one recognizer serves all the pages.
    m_pages->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { dismissViewController(true); }));
    root->addSubview(m_pages);
}
