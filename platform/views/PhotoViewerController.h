#pragma once
#include "platform/views/ViewController.h"

#include <QImage>
#include <QList>

class ScrollView;

// Shows pictures one at a time over the whole window, on black: a swipe
// turns to the next or the previous one, a tap closes the viewer. A null
// picture shows as the broken picture. Present it modally.
class PhotoViewerController : public ViewController {
    Q_OBJECT
public:
    explicit PhotoViewerController(const QList<QImage> &images, QObject *parent = nullptr);

    QList<QImage> images() const { return m_images; }
    // The index of the picture on screen (the nearest one while a page turns).
    int currentPage() const;
    // The pages, for tests that swipe them.
    ScrollView *pagesView() const { return m_pages; }

protected:
    void viewDidLoad() override;

private:
    QList<QImage> m_images;
    ScrollView *m_pages = nullptr;
};
