/*
 * Sends synthetic taps and drags through a shown window and checks which view receives them, in
 * which order and at which local points. The fixture puts a full-window button at the back to
 * count the taps that the views above let through, and each test adds its own views over it.
 * Recording views keep the sequence of touch hooks, which the tests compare with the expected one.
 * The later tests put a pan recogniser in competition with the touched view, then check that a
 * scaled text field takes focus where it is drawn.
 */
#include "platform/views/Button.h"
#include "platform/views/PanGesture.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"


#include <gtest/gtest.h>

#include <QTest>

namespace {

// Writes the touch hooks it gets into `kinds`, and where each touch was in its own coordinates.
class TouchRecorder : public View {
public:
    using View::View;
    // Replaces the hit test when set; left empty, the view falls back on View's own rule. It gets
    // the size and the point in this view's coordinates, so a point above or left of the view is
    // negative.
    std::function<bool(const QSizeF &size, const QPointF &point)> inside;
    QStringList kinds;
    std::vector<QPointF> points;

    bool pointInside(const QPointF &point) const override
    {
        return inside ? inside(bounds().size(), point) : View::pointInside(point);
    }

protected:
    void touchBegan(const Touch &touch) override { record("began", touch); }
    void touchMoved(const Touch &touch) override { record("moved", touch); }
    void touchEnded(const Touch &touch) override { record("ended", touch); }
    void touchCancelled(const Touch &touch) override { record("cancelled", touch); }

private:
    void record(const char *kind, const Touch &touch)
    {
        // Moves in a row count once.
        const QString name = QLatin1String(kind);
        // Only `kinds` is collapsed, so a drag of any number of steps reads began, moved, ended.
        // Every touch still adds a point, so the two lists do not match index for index.
        if (name != QLatin1String("moved") || kinds.isEmpty() || kinds.last() != name)
            kinds.append(name);
        points.push_back(touch.locationInView(this));
    }
};

class TouchTest : public ::testing::Test {
protected:
    // The button goes in before any test's views, so it lies beneath them and `behindTaps` rises
    // only for a tap that none of them took.
    void SetUp() override
    {
        window.makeKeyAndVisible();
        behind = new Button(window.bounds());
        behind->setAction([this] { ++behindTaps; });
        window.addSubview(behind);
    }

    // An empty view at `frame`, drawn twice its size about its centre.
    View *addCardScaledTwice(const QRectF &frame)
    {
        // Scaling about the centre moves the edges outward by half the size: a frame from 100 to
        // 200 is drawn from 50 to 250, and a window coordinate x maps to (x - 50) / 2 inside.
        auto *card = new View(frame);
        card->setScale(2);
        window.addSubview(card);
        return card;
    }

    Window window;
    Button *behind = nullptr;
    int behindTaps = 0;
};

const QStringList tapped{QStringLiteral("began"), QStringLiteral("ended")};

}  // namespace

TEST_F(TouchTest, RealPressesGoWherePointInsideSays)
{
    const auto upperHalf = [](const QSizeF &size, const QPointF &p) {
        return QRectF(0, 0, size.width(), size.height() / 2).contains(p);
    };
    // The accepted area reaches 20 points past each edge. With the view's top at 100, a tap at y
    // 90 is -10 locally and accepted, while y 70 is -30 and goes to the button.
    const auto withMargin = [](const QSizeF &size, const QPointF &p) {
        return QRectF(QPointF(0, 0), size).adjusted(-20, -20, 20, 20).contains(p);
    };
    struct Case {
        const char *name;
        std::function<bool(const QSizeF &, const QPointF &)> inside;
        QPointF at;
        bool reachesView;
    } cases[] = {
        {"the upper half of a view whose lower half takes no touches", upperHalf, {150, 120}, true},
        {"its lower half", upperHalf, {150, 180}, false},
        {"the margin of a view that takes touches around it", withMargin, {150, 90}, true},
        {"beyond that margin", withMargin, {150, 70}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *view = new TouchRecorder(QRectF(100, 100, 100, 100));
        view->inside = c.inside;
        window.addSubview(view);
        behindTaps = 0;
        view_testing::tapAt(c.at);
        EXPECT_EQ(view->kinds, c.reachesView ? tapped : QStringList());
        EXPECT_EQ(behindTaps, c.reachesView ? 0 : 1);
        // Each case uses the same frame, so a view left behind would lie under the next one and
        // could take a tap that the new one refuses.
        delete view;
    }
}

TEST_F(TouchTest, TheTouchedViewSeesItBeginMoveAndEndInItsOwnPoints)
{
    // On screen from (50, 50) to (250, 250).
    View *card = addCardScaledTwice(QRectF(100, 100, 100, 100));
    auto *view = new TouchRecorder(card->bounds());
    card->addSubview(view);
    // A subview that takes touches and does nothing with them passes them on.
    auto *inner = new View(QRectF(0, 0, 50, 50));
    // It covers the view's top left quarter, so the drag's start at local (5, 5) lands on it and
    // reaches the recorder only by being passed up.
    view->addSubview(inner);

    view_testing::drag(QPointF(60, 60), QPointF(240, 240), 0.1, 5);
    EXPECT_EQ(view->kinds, (QStringList{QStringLiteral("began"), QStringLiteral("moved"), QStringLiteral("ended")}));
    ASSERT_GE(view->points.size(), 3u);
    // The card's drawn corner is at 50 and its scale is 2, so 60 becomes (60 - 50) / 2 = 5 and 240
    // becomes 95.
    EXPECT_EQ(view->points.front(), QPointF(5, 5));
    EXPECT_EQ(view->points.back(), QPointF(95, 95));
    EXPECT_EQ(behindTaps, 0);
}

TEST_F(TouchTest, ARecogniserThatTakesTheTouchCancelsItInTheView)
{
    struct Case {
        const char *name;
        bool cancelsTouchesInView;
        QStringList kinds;
    } cases[] = {
        {"a pan that cancels touches in view", true, {QStringLiteral("began"), QStringLiteral("cancelled")}},
        {"a pan that leaves them", false, {QStringLiteral("began"), QStringLiteral("moved"), QStringLiteral("ended")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *area = new View(window.bounds());
        window.addSubview(area);
        auto *pan = new PanGesture;
        pan->setCancelsTouchesInView(c.cancelsTouchesInView);
        area->addGestureRecognizer(pan);
        auto *view = new TouchRecorder(QRectF(50, 50, 100, 100));
        area->addSubview(view);

        // Straight away, before any move could begin the pan.
        view_testing::drag(QPointF(60, 60), QPointF(300, 60), 0.1, 5);
        EXPECT_EQ(view->kinds, c.kinds);
        if (c.cancelsTouchesInView) {
            // Cancelled where the touch was when the pan took it, not at a far-away point.
            EXPECT_LT(view->points.back().x(), 100);
            EXPECT_EQ(view->points.back().y(), 10);
        }
        delete area;
    }
}

TEST_F(TouchTest, ARecogniserThatDeclinesATouchNeitherSeesItNorCancelsIt)
{
    // A list whose pan declines touches on article rows (1990) and form bubbles (1991).
    auto *list = new TouchRecorder(window.bounds());
    window.addSubview(list);
    int panActions = 0;
    auto *pan = new PanGesture([&](GestureRecognizer &) { ++panActions; });
    QList<View *> askedWith;
    // Logs every view the pan is asked about, so the test can check both the answer's effect and
    // how often the question is put.
    pan->setShouldReceiveTouch([&](GestureRecognizer &, View &touched) {
        askedWith.append(&touched);
        return touched.tag() != 1990 && touched.tag() != 1991;
    });
    list->addGestureRecognizer(pan);
    const auto row = [&](int tag, qreal top, View *parent) {
        auto *view = new TouchRecorder(QRectF(0, top, 375, 60));
        view->setTag(tag);
        parent->addSubview(view);
        return view;
    };
    TouchRecorder *plainRow = row(0, 0, list);
    TouchRecorder *articleRow = row(1990, 100, list);
    TouchRecorder *formBubble = row(1991, 200, list);
    // Only the deepest view counts: a label inside an article row is no article row.
    TouchRecorder *insideArticleRow = row(0, 0, row(1990, 300, list));
    // Shortened to the top half of its 60-point parent row, it spans y 300 to 330 in the list,
    // which holds the touch at 315.
    insideArticleRow->setFrame(QRectF(0, 0, 375, 30));

    const QStringList taken{QStringLiteral("began"), QStringLiteral("cancelled")};
    const QStringList kept{QStringLiteral("began"), QStringLiteral("moved"), QStringLiteral("ended")};
    struct Case {
        const char *name;
        TouchRecorder *touched;
        qreal y;
        bool received;
    } cases[] = {
        {"a plain row", plainRow, 30, true},
        {"an article row", articleRow, 130, false},
        {"a form bubble", formBubble, 230, false},
        {"a label inside an article row", insideArticleRow, 315, true},
        {"the list's own background", list, 500, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        askedWith.clear();
        panActions = 0;
        c.touched->kinds.clear();
        view_testing::drag(QPointF(20, c.y), QPointF(200, c.y), 0.1, 5);
        // Exactly one question per drag, about the deepest view touched: the label's article row
        // is not asked about, so its tag cannot decline the touch.
        EXPECT_EQ(askedWith, QList<View *>{c.touched});
        EXPECT_EQ(panActions > 0, c.received);
        EXPECT_EQ(c.touched->kinds, c.received ? taken : kept);
    }
}

TEST_F(TouchTest, EditorsInsideTransformedViewsTakeTheFocusWhereTheyAreDrawn)
{
    // A field on screen from (50, 190) to (250, 230), beyond the editor widget's own place.
    View *card = addCardScaledTwice(QRectF(100, 200, 100, 20));
    auto *field = new TextField(card->bounds());
    card->addSubview(field);

    view_testing::tapAt(QPointF(40, 200));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(behindTaps, 1);
    // Here x 60 is inside the drawn field, which starts at 50, but left of 100, where the unscaled
    // frame starts. The tap count staying at 1 shows that the button did not get this tap as well.
    view_testing::tapAt(QPointF(60, 200));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(behindTaps, 1);
    QTest::keyClicks(field->editor(), QStringLiteral("ab"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    field->resignFirstResponder();
}
