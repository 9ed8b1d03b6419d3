/*
 * Presents a photo viewer over a navigation controller and uses it as a person would, with swipes
 * and taps. What is shown is judged by the colour at the window's centre: each test picture is one
 * flat colour, so that single pixel names the page. swipe() waits for the pages to stop moving
 * before anything is read, and tapCloses() waits until the viewer is really destroyed, not just
 * hidden.
 */
#include "platform/views/Animation.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/PhotoViewerController.h"
#include "platform/views/ScrollView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>

using testing_support::waitUntil;

namespace {

QImage filled(const QColor &color)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class PhotoViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        root = view_testing::showNavigationRoot();
    }
    void TearDown() override { Animation::setInstant(false); }

    QPointer<PhotoViewerController> present(const QList<QImage> &images)
    {
        // Held by a QPointer, which turns null when the viewer is destroyed; the tests own nothing
        // and delete nothing.
        QPointer<PhotoViewerController> viewer = new PhotoViewerController(images);
        root->presentViewController(viewer, false);
        return viewer;
    }
    // A quick drag across the middle of the screen; waits until the page has settled.
    void swipe(PhotoViewerController *viewer, bool toNext)
    {
        const qreal middle = Window::key()->bounds().center().y();
        // Pages follow the finger, so the next one is reached by dragging left, from 320 to 60.
        const QPointF right(320, middle), left(60, middle);
        view_testing::drag(toNext ? right : left, toNext ? left : right, 0.15, 6);
        EXPECT_TRUE(waitUntil([&] { return !viewer->pagesView()->isDecelerating(); }));
        EXPECT_EQ(root->presentedViewController(), viewer) << "a swipe does not close the viewer";
    }
    // The colour at the window's centre, where every picture is shown.
    QColor shownAtCentre() const
    {
        return Window::key()->grab().toImage().pixelColor(Window::key()->bounds().center().toPoint());
    }
    void tapCloses(QPointer<PhotoViewerController> viewer)
    {
        ASSERT_TRUE(view_testing::tap(viewer->view()));
        EXPECT_TRUE(waitUntil([&] { return viewer.isNull(); }));
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }

    NavigationController *root = nullptr;
};

}  // namespace

TEST_F(PhotoViewer, ASwipeTurnsThePageWithinTheListAndATapCloses)
{
    QPointer<PhotoViewerController> viewer = present({filled(Qt::red), filled(Qt::green), filled(Qt::blue)});
    EXPECT_EQ(viewer->view()->frame(), Window::key()->bounds());
    EXPECT_EQ(viewer->currentPage(), 0);
    EXPECT_EQ(shownAtCentre(), QColor(Qt::red));
    // The rows depend on each other: each swipe starts on the page where the one before ended, so
    // the pages run 0, 1, 2, 2, 1.
    const struct {
        bool toNext;
        int page;
        QColor shown;
    } swipes[] = {
        {true, 1, Qt::green},
        {true, 2, Qt::blue},
        {true, 2, Qt::blue},  // past the last picture
        {false, 1, Qt::green},
    };
    for (const auto &s : swipes) {
        swipe(viewer, s.toNext);
        EXPECT_EQ(viewer->currentPage(), s.page);
        EXPECT_EQ(shownAtCentre(), s.shown) << "page " << s.page;
    }
    view_testing::saveShot(QStringLiteral("photo_viewer_second_of_three"));
    // Above the picture, the black of the viewer.
    EXPECT_EQ(Window::key()->grab().toImage().pixelColor(5, 100), QColor(Qt::black));
    tapCloses(viewer);
}

TEST_F(PhotoViewer, OnePictureOrNoneStaysThroughASwipeAndATapCloses)
{
    // With no pictures the viewer still opens, reports page 0 and shows only its black ground.
    const struct {
        QList<QImage> images;
        QColor shown;
    } cases[] = {{{filled(Qt::red)}, Qt::red}, {{}, Qt::black}};
    for (const auto &c : cases) {
        QPointer<PhotoViewerController> viewer = present(c.images);
        swipe(viewer, true);
        EXPECT_EQ(viewer->currentPage(), 0);
        EXPECT_EQ(shownAtCentre(), c.shown);
        tapCloses(viewer);
    }
}

TEST_F(PhotoViewer, ANullPictureShowsTheBrokenPicture)
{
    QPointer<PhotoViewerController> viewer = present({QImage(), filled(Qt::red)});
    // The cast gives null for other views, and null counts as false, so only image views are kept.
    const QList<View *> pictures = view_testing::findViews([](View *v) { return qobject_cast<ImageView *>(v); });
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(Images::nameOf(static_cast<ImageView *>(pictures[0])->image()),
              Images::nameOf(Images::brokenPicture()));
    // Compares the picture's corner with what lies at the window's centre, which holds only while
    // both parts of the broken picture have one colour.
    EXPECT_EQ(shownAtCentre(), Images::brokenPicture().pixelColor(0, 0));
    view_testing::saveShot(QStringLiteral("photo_viewer_broken_picture"));
    // The null picture keeps its page, so the red one is still second.
    swipe(viewer, true);
    EXPECT_EQ(shownAtCentre(), QColor(Qt::red));
}
