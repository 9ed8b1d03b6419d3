/*
 * Checks how views stack, find the touched view, lay out their subviews and take their size from
 * the screen. The touch tests share a window where one view exactly covers a button; they change a
 * view and see what hitTest and a tap then reach. The order and layout tests build small trees
 * without a window. The screen tests change a size and an environment variable that belong to the
 * whole process, so both are put back after each test.
 */
#include "platform/views/Button.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class HitTest : public ::testing::Test {
protected:
    // The front view is added last and has the same frame as the button, so it covers the button
    // until a test hides, moves or disables it.
    void SetUp() override
    {
        window.makeKeyAndVisible();
        screen = new View(window.bounds());
        window.addSubview(screen);
        back = new Button(QRectF(50, 50, 100, 100));
        back->setAction([this] { ++backTaps; });
        screen->addSubview(back);
        front = new View(QRectF(50, 50, 100, 100));
        screen->addSubview(front);
    }

    Window window;
    View *screen = nullptr;
    Button *back = nullptr;
    View *front = nullptr;
    int backTaps = 0;
};

}  // namespace

TEST_F(HitTest, ViewsThatTakeNoTouchesLetThemThroughToWhatIsBehind)
{
    struct Case {
        const char *name;
        std::function<void(View *)> change;
        bool reachesBack;
    } cases[] = {
        {"plain view in front swallows", [](View *) {}, false},
        {"hidden", [](View *v) { v->setHidden(true); }, true},
        {"alpha 0", [](View *v) { v->setAlpha(0); }, true},
        {"alpha 0.5 still takes touches", [](View *v) { v->setAlpha(0.5); }, false},
        {"interaction off", [](View *v) { v->setUserInteractionEnabled(false); }, true},
        {"moved away by a transform", [](View *v) { v->setTransform(QTransform::fromTranslate(200, 0)); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one front view, so what the last case changed is undone first.
        front->setHidden(false);
        front->setAlpha(1);
        front->setUserInteractionEnabled(true);
        front->setTransform({});
        c.change(front);
        const int before = backTaps;
        View *hit = window.hitTest(QPointF(100, 100));
        EXPECT_EQ(hit == back, c.reachesBack);
        view_testing::tapAt(QPointF(100, 100));
        EXPECT_EQ(backTaps - before, c.reachesBack ? 1 : 0);
    }
}

TEST_F(HitTest, OverlaysOnTheWindowSwallowTouchesUnlessInteractionIsOff)
{
    // The front view would swallow the taps itself and mask what the overlay does.
    front->setHidden(true);
    auto *overlay = new View(window.bounds());
    overlay->setBackgroundColor(QColor(0, 0, 0, 100));
    window.addSubview(overlay);
    view_testing::tapAt(QPointF(100, 100));
    EXPECT_EQ(backTaps, 0);
    EXPECT_EQ(window.hitTest(QPointF(100, 100)), overlay);

    // A toast lets touches through.
    overlay->setUserInteractionEnabled(false);
    view_testing::tapAt(QPointF(100, 100));
    EXPECT_EQ(backTaps, 1);

    // A transparent child does not make its superview touchable outside it.
    EXPECT_EQ(window.hitTest(QPointF(-1, -1)), nullptr);
}

TEST_F(HitTest, TranslateAndScaleMoveAndSizeWhatIsTouched)
{
    front->setHidden(true);
    back->setTransform(QTransform::fromScale(2, 2));
    // Scaling by 2 works about the centre (100, 100), so 50 to 150 becomes 0 to 200 and (10, 10)
    // is inside, while frame() keeps the untransformed place.
    EXPECT_EQ(back->convertRect(back->bounds(), screen), QRectF(0, 0, 200, 200));
    EXPECT_EQ(back->frame(), QRectF(50, 50, 100, 100));
    EXPECT_EQ(window.hitTest(QPointF(10, 10)), back);
    view_testing::tapAt(QPointF(10, 10));
    EXPECT_EQ(backTaps, 1);
    back->setTransform(QTransform::fromTranslate(100, 0));
    EXPECT_EQ(window.hitTest(QPointF(60, 60)), screen);
    EXPECT_EQ(window.hitTest(QPointF(160, 60)), back);
}

TEST(ViewHierarchy, OrderTagsAndCoordinates)
{
    View root(QRectF(0, 0, 300, 300));
    auto *a = new View(QRectF(10, 10, 50, 50));
    auto *b = new View(QRectF(20, 20, 50, 50));
    auto *c = new View(QRectF(30, 30, 50, 50));
    root.addSubview(a);
    root.addSubview(b);
    // The list runs from back to front, so index 0 is the bottom.
    root.insertSubview(c, 0);
    EXPECT_EQ(root.subviews(), (QList<View *>{c, a, b}));
    root.bringSubviewToFront(c);
    root.sendSubviewToBack(b);
    EXPECT_EQ(root.subviews(), (QList<View *>{b, a, c}));
    // b is already a subview, so it is moved, not added twice. Taken out, it leaves {a, c}, and it
    // goes back in right after a.
    root.insertSubviewAbove(b, a);
    EXPECT_EQ(root.subviews(), (QList<View *>{a, b, c}));
    root.insertSubviewBelow(c, a);
    EXPECT_EQ(root.subviews(), (QList<View *>{c, a, b}));

    auto *deep = new View(QRectF(5, 5, 10, 10));
    deep->setTag(42);
    b->addSubview(deep);
    EXPECT_EQ(root.viewWithTag(42), deep);
    EXPECT_EQ(root.viewWithTag(7), nullptr);
    // The offsets add up along the tree: 1, plus 5 for deep's frame, plus 20 for b's, is 26.
    EXPECT_EQ(deep->convertPoint(QPointF(1, 1), &root), QPointF(26, 26));
    EXPECT_EQ(root.convertPoint(QPointF(26, 26), deep), QPointF(1, 1));
    EXPECT_EQ(deep->superview(), b);

    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(root.subviews(), (QList<View *>{c, a}));
    EXPECT_EQ(root.viewWithTag(42), nullptr);
    // Once removed, b no longer belongs to root, so the test deletes it, and deep with it.
    delete b;
}

TEST(ViewHierarchy, LayoutSubviewsRunsOnceAfterSizeChanges)
{
    class Counting : public View {
    public:
        using View::View;
        int layouts = 0;
    protected:
        void layoutSubviews() override { ++layouts; }
    };
    View root(QRectF(0, 0, 300, 300));
    auto *view = new Counting(QRectF(0, 0, 10, 10));
    root.addSubview(view);
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);
    // Two new sizes and one plain move, made before the event loop runs, share a single layout
    // pass.
    view->setFrame(QRectF(0, 0, 20, 20));
    view->setFrame(QRectF(0, 0, 30, 30));
    view->setFrame(QRectF(5, 5, 30, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->layouts, 2);
    view->setNeedsLayout();
    // The first call does the layout and clears the mark; the second finds nothing to do.
    view->layoutIfNeeded();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 3);
}

TEST(ViewHierarchy, LayoutIfNeededLaysOutTheSubtreeTopDown)
{
    // Lays its one subview out across its width and records the width it saw.
    class Filling : public View {
    public:
        using View::View;
        QList<qreal> widths;
    protected:
        void layoutSubviews() override
        {
            // The width is noted before the subview is resized, so a view laid out ahead of its
            // superview would note its old width of 10 first.
            widths << bounds().width();
            if (!subviews().isEmpty())
                subviews().first()->setFrame(QRectF(0, 0, bounds().width(), 10));
        }
    };
    View root(QRectF(0, 0, 300, 300));
    auto *outer = new Filling(QRectF(0, 0, 100, 100));
    auto *inner = new Filling(QRectF(0, 0, 10, 10));
    auto *innermost = new Filling(QRectF(0, 0, 10, 10));
    root.addSubview(outer);
    outer->addSubview(inner);
    inner->addSubview(innermost);
    root.layoutIfNeeded();
    EXPECT_EQ(outer->widths, QList<qreal>{100});
    EXPECT_EQ(inner->widths, QList<qreal>{100}) << "laid out once, in the frame its superview gave it";
    EXPECT_EQ(innermost->widths, QList<qreal>{100});

    outer->setFrame(QRectF(0, 0, 200, 100));
    root.layoutIfNeeded();
    EXPECT_EQ(innermost->widths, (QList<qreal>{100, 200})) << "without waiting for the event loop";
    QCoreApplication::processEvents();
    // Events still waiting after the layout above must find the work already done.
    EXPECT_EQ(innermost->widths.size(), 2);
}

namespace {

// Leaves the screen to the environment, and the environment without a size.
class ScreenProfile : public ::testing::Test {
protected:
    // The variable and the set size outlive a test. Left behind, they would give later tests
    // another screen.
    void TearDown() override
    {
        qunsetenv("TAVORAN_SCREEN");
        Screen::resetSize();
    }

    static void expectScreen(const QSizeF &size)
    {
        EXPECT_EQ(Screen::width(), size.width());
        EXPECT_EQ(Screen::height(), size.height());
        EXPECT_EQ(Screen::bounds(), QRectF(QPointF(0, 0), size));
        EXPECT_EQ(Screen::isTallScreen(), size.height() == 812) << "tall is exactly 812 high";
    }
};

}  // namespace

TEST_F(ScreenProfile, EachSizeSetsTheScreenAndTheWindowsMadeAfter)
{
    expectScreen(QSizeF(375, 667));
    for (const QSizeF size : {QSizeF(320, 480), QSizeF(320, 568), QSizeF(375, 667), QSizeF(375, 812), QSizeF(414, 736)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_TRUE(Screen::setSize(size));
        expectScreen(size);
        // Made anew each round, after setSize, since the new size is promised to windows made from
        // then on.
        Window window;
        window.makeKeyAndVisible();
        ASSERT_EQ(Window::key(), &window);
        EXPECT_EQ(Window::key()->frame().size(), size);
        EXPECT_EQ(Window::key()->size(), size.toSize());
    }
    // Sizes the app is not laid out for change nothing.
    for (const QSizeF size : {QSizeF(400, 800), QSizeF(812, 375), QSizeF()})
        EXPECT_FALSE(Screen::setSize(size));
    // Still the last accepted size. 812 x 375 is refused although 375 x 812 is accepted, so width
    // and height are not swapped to fit.
    expectScreen(QSizeF(414, 736));
    Screen::setTall(true);
    expectScreen(QSizeF(375, 812));
    // Switching tall off gives 375 x 667, not the 414 x 736 set before it was switched on.
    Screen::setTall(false);
    expectScreen(QSizeF(375, 667));
}

TEST_F(ScreenProfile, TheEnvironmentPicksASizeByItsNameOrItsWidthAndHeight)
{
    // Letter case and spaces do not matter, but width and height must both be there and form a
    // supported size. The rest falls back to 375 x 667: 400x800 can be read but is not supported,
    // 320x has no height, 320x568x2 has a number too many.
    struct Setting {
        const char *value;
        QSizeF size;
    } settings[] = {
        {"tall", {375, 812}},     {"TALL", {375, 812}},     {"320x480", {320, 480}},
        {" 414X736 ", {414, 736}}, {"320 x 568", {320, 568}}, {"375x812", {375, 812}},
        {"", {375, 667}},         {"400x800", {375, 667}},  {"320x", {375, 667}},
        {"x568", {375, 667}},     {"320x568x2", {375, 667}}, {"wide", {375, 667}},
    };
    for (const Setting &setting : settings) {
        SCOPED_TRACE(setting.value);
        // There is no reset between values, so a change of the variable must show the next time
        // the size is asked for.
        qputenv("TAVORAN_SCREEN", setting.value);
        expectScreen(setting.size);
    }
    // A size set in the program wins until it is reset.
    qputenv("TAVORAN_SCREEN", "tall");
    Screen::setSize(QSizeF(320, 480));
    expectScreen(QSizeF(320, 480));
    Screen::resetSize();
    expectScreen(QSizeF(375, 812));
}

TEST_F(HitTest, HidingThroughTheWidgetOrTheViewIsTheSame)
{
    // setHidden and isHidden are not virtual in QWidget, so the cast calls the widget's own and
    // passes by whatever View declares under those names. Both ways must leave the same state.
    struct Case {
        const char *name;
        std::function<void(View *)> hide;
        std::function<void(View *)> show;
    } cases[] = {
        {"setHidden on the view", [](View *v) { v->setHidden(true); }, [](View *v) { v->setHidden(false); }},
        {"setHidden on the widget", [](View *v) { static_cast<QWidget *>(v)->setHidden(true); },
         [](View *v) { static_cast<QWidget *>(v)->setHidden(false); }},
        {"hide and show", [](View *v) { v->hide(); }, [](View *v) { v->show(); }},
        {"setVisible on the widget", [](View *v) { static_cast<QWidget *>(v)->setVisible(false); },
         [](View *v) { static_cast<QWidget *>(v)->setVisible(true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.hide(front);
        // A later change of alpha or of superview leaves it hidden.
        front->setAlpha(0.5);
        // Qt itself hides a widget that gets a new parent, so a view hidden on purpose has to be
        // told apart from one that was merely moved.
        screen->addSubview(front);
        auto *other = new View(window.bounds());
        window.addSubview(other);
        other->addSubview(front);
        EXPECT_TRUE(front->isHidden());
        EXPECT_TRUE(static_cast<QWidget *>(front)->isHidden());
        EXPECT_FALSE(front->isVisible());
        EXPECT_NE(window.hitTest(QPointF(100, 100)), front);
        c.show(front);
        EXPECT_FALSE(front->isHidden());
        EXPECT_TRUE(front->isVisible());
        EXPECT_EQ(window.hitTest(QPointF(100, 100)), front);
        // Taken back first, as deleting a widget deletes its children, and front would go with it.
        screen->addSubview(front);
        delete other;
    }
    // An alpha of 0 takes touches away but does not hide.
    front->setAlpha(0);
    EXPECT_FALSE(front->isHidden());
    EXPECT_EQ(window.hitTest(QPointF(100, 100)), back);
}
