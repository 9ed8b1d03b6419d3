/*
 * Checks that a scale, turn or matrix set on a view carries its subviews along, in what is drawn
 * and in what is touched alike. The tests of the card add a red button to it, transform it, then
 * look at points worked out by hand in a grab of the window and through hitTest. Loops reuse one
 * card, so each round undoes its changes. The last two tests hand a bare view a matrix, read back
 * its parts and expect the same matrix again.
 */
#include "platform/views/Button.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QtMath>

namespace {

// A card of 200 x 200 points at (100, 100) over a blue screen, with a red
// subview; the screen behind is a button that counts its taps.
class TransformTest : public ::testing::Test {
protected:
    // The button goes in before the card, so the card lies in front. Blue shows, and the button is
    // hit, wherever the card neither draws nor takes touches.
    void SetUp() override
    {
        window.makeKeyAndVisible();
        behind = new Button(window.bounds());
        behind->setBackgroundColor(Qt::blue);
        behind->setAction([this] { ++behindTaps; });
        window.addSubview(behind);
        card = new View(QRectF(100, 100, 200, 200));
        window.addSubview(card);
    }

    // The frame is in the card's coordinates. Loops delete the button they get here, so the next
    // round finds an empty card.
    Button *addRed(const QRectF &frame)
    {
        auto *red = new Button(frame);
        red->setBackgroundColor(Qt::red);
        red->setAction([this] { ++redTaps; });
        card->addSubview(red);
        return red;
    }

    // Grabs anew at each call. The colour must match exactly, so points have to keep clear of
    // edges, where smoothing mixes red with blue. The point serves directly as a pixel index,
    // which fits a device pixel ratio of 1.
    bool isRedAt(const QPointF &point)
    {
        const QImage shot = window.grab().toImage();
        return shot.pixelColor(point.toPoint()) == QColor(Qt::red);
    }

    Window window;
    Button *behind = nullptr;
    View *card = nullptr;
    int behindTaps = 0;
    int redTaps = 0;
};

// Sines and cosines leave rounding errors, and an absolute limit also works for elements expected
// to be 0, where a relative one would not.
bool near(const QTransform &a, const QTransform &b)
{
    const qreal as[] = {a.m11(), a.m12(), a.m13(), a.m21(), a.m22(), a.m23(), a.dx(), a.dy(), a.m33()};
    const qreal bs[] = {b.m11(), b.m12(), b.m13(), b.m21(), b.m22(), b.m23(), b.dx(), b.dy(), b.m33()};
    for (int i = 0; i < 9; ++i)
        if (qAbs(as[i] - bs[i]) > 1e-9)
            return false;
    return true;
}

struct Case {
    const char *name;
    QRectF red;  // in the card
    std::function<void(View *)> transform;
    QPointF redAt;   // in the window, after the transform
    QPointF blueAt;  // ditto
};

// Transforms work about the card's centre, (200, 200) in the window. Scaled by 0.1 it spans 190 to
// 210, so (115, 115) is outside. Scaled by 3, the red part spans 50 to 350: (110, 110) is in, (30,
// 30) is out. In the last case the scale comes first, giving 150 to 250, and the shift then moves
// x to 250 to 350; the other order would halve the shift and miss x = 330.
const Case cases[] = {
    {"scaled to a tenth, its subview shrinks with it", QRectF(0, 0, 200, 200), [](View *v) { v->setScale(0.1); },
     QPointF(200, 200), QPointF(115, 115)},
    {"a half turn takes the top half to the bottom", QRectF(0, 0, 200, 100), [](View *v) { v->setRotation(M_PI); },
     QPointF(200, 250), QPointF(200, 150)},
    {"a quarter turn clockwise takes the left half to the top", QRectF(0, 0, 100, 200),
     [](View *v) { v->setRotation(M_PI / 2); }, QPointF(200, 150), QPointF(200, 250)},
    {"a matrix turn does the same", QRectF(0, 0, 100, 200),
     [](View *v) { v->setTransform(QTransform().rotate(90)); }, QPointF(200, 150), QPointF(200, 250)},
    {"scaled up, the subview reaches past the frame", QRectF(50, 50, 100, 100),
     [](View *v) { v->setScale(3); }, QPointF(110, 110), QPointF(30, 30)},
    {"scale and translation together", QRectF(0, 0, 200, 200),
     [](View *v) { v->setTransform(QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(100, 0)); },
     QPointF(330, 200), QPointF(200, 200)},
};

}  // namespace

TEST_F(TransformTest, ScaleAndRotationApplyToTheWholeSubtreeAsDrawn)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Button *red = addRed(c.red);
        c.transform(card);
        EXPECT_TRUE(isRedAt(c.redAt));
        EXPECT_FALSE(isRedAt(c.blueAt));
        // An empty QTransform is the identity. Without it the next case could start from the scale
        // or turn of this one.
        card->setTransform({});
        delete red;
    }
    addRed(QRectF(0, 0, 200, 100));
    card->setRotation(M_PI / 4);
    view_testing::saveShot(QStringLiteral("views_turned_card"));
}

// A view kept faded or turned is drawn afresh each time: a change of its
// subviews, or of its own size, shows in the next frame.
TEST_F(TransformTest, AFadedViewShowsWhatItsSubviewsShowNow)
{
    Button *red = addRed(QRectF(0, 0, 200, 200));
    card->setAlpha(0.5);
    const auto colourAt = [this](const QPointF &point) { return window.grab().toImage().pixelColor(point.toPoint()); };
    const QColor halfRed = colourAt(QPointF(200, 200));
    // Red at half strength over blue is about (128, 0, 128): blue shows the fade, red shows that
    // the subview is still drawn.
    EXPECT_GT(halfRed.red(), 100);
    EXPECT_GT(halfRed.blue(), 100);
    red->setBackgroundColor(Qt::green);
    const QColor halfGreen = colourAt(QPointF(200, 200));
    // Green over blue has no red in it, so red here would mean that an old picture of the card was
    // reused.
    EXPECT_LT(halfGreen.red(), 30);
    EXPECT_GT(halfGreen.green(), 100);
    // Grown: drawn whole at its new size.
    card->setFrame(QRectF(100, 100, 250, 250));
    red->setFrame(QRectF(0, 0, 250, 250));
    // At its old size the card ended at (300, 300), so this point is covered just when card and
    // subview have both grown to 350.
    EXPECT_EQ(colourAt(QPointF(340, 340)), halfGreen);
    card->setAlpha(1);
    EXPECT_EQ(colourAt(QPointF(340, 340)), QColor(Qt::green));
}

TEST_F(TransformTest, ScaledAndTurnedSubtreesAreHitWhereTheyAreDrawn)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Button *red = addRed(c.red);
        c.transform(card);
        EXPECT_EQ(window.hitTest(c.redAt), red);
        // No more than "not red" holds throughout: after the half turn (200, 150) still hits the
        // card, while at a tenth of the size (115, 115) falls through to the button behind.
        EXPECT_NE(window.hitTest(c.blueAt), red);
        redTaps = 0;
        view_testing::tapAt(c.redAt);
        view_testing::tapAt(c.blueAt);
        EXPECT_EQ(redTaps, 1);
        // Conversions go the same way: the subview's centre is where it is drawn.
        EXPECT_TRUE(view_testing::tap(red));
        EXPECT_EQ(redTaps, 2);
        card->setTransform({});
        delete red;
    }
}

TEST_F(TransformTest, TurnsAboutTheVerticalAxisShowTheCardEdgeOnThenMirrored)
{
    // The left half red; flat and seen from 600 points.
    for (const qreal distance : {0.0, 600.0}) {
        SCOPED_TRACE(distance);
        Button *red = addRed(QRectF(0, 0, 100, 200));
        card->setPerspectiveDistance(distance);

        // The cosine of a quarter turn is 0, so the card has no width left, flat or in
        // perspective, and touches go to what is behind.
        card->setRotationY(M_PI / 2);
        const QImage edgeOn = window.grab().toImage();
        int redPixels = 0;
        for (int y = 0; y < edgeOn.height(); ++y)
            for (int x = 0; x < edgeOn.width(); ++x)
                redPixels += edgeOn.pixelColor(x, y).red() > 128 && edgeOn.pixelColor(x, y).blue() < 128;
        EXPECT_EQ(redPixels, 0) << "edge-on, nothing is drawn";
        for (const QPointF point : {QPointF(150, 200), QPointF(200, 200), QPointF(250, 200)})
            EXPECT_EQ(window.hitTest(point), behind);
        behindTaps = redTaps = 0;
        view_testing::tapAt(QPointF(200, 200));
        EXPECT_EQ(behindTaps, 1);
        EXPECT_EQ(redTaps, 0);

        // x is mirrored about 200, so the red half moves from 100 to 200 over to 200 to 300. The
        // sine of a half turn is 0, so no edge is nearer and both distances give the same points.
        card->setRotationY(M_PI);
        EXPECT_TRUE(isRedAt(QPointF(250, 200))) << "mirrored: the left half shows on the right";
        EXPECT_FALSE(isRedAt(QPointF(150, 200)));
        EXPECT_EQ(window.hitTest(QPointF(250, 200)), red);
        EXPECT_EQ(window.hitTest(QPointF(150, 200)), card);
        EXPECT_TRUE(view_testing::tap(red));
        EXPECT_EQ(redTaps, 1);

        card->setRotationY(0);
        delete red;
    }
}

TEST_F(TransformTest, TurnsSeenFromNearDrawAndHitTheNearerEdgeTaller)
{
    addRed(QRectF(0, 0, 200, 200));
    card->setPerspectiveDistance(600);
    struct Turn {
        const char *name;
        std::function<void(View *)> turn;
        // Seen from 600 points, the near edge comes 100 * sin 45° = 70.7 points closer and grows
        // by 600 / 529.3 = 1.13. In the first case it stands near x = 280 and starts near y = 87,
        // so (275, 95) is inside. The far edge shrinks to 0.89, near x = 137 from y = 111, so
        // (140, 100) is outside.
        QPointF nearCorner, farCorner;  // just past the unturned card's corners
    } turns[] = {
        {"right edge towards the eye", [](View *v) { v->setRotationY(M_PI / 4); }, {275, 95}, {140, 100}},
        {"bottom edge towards the eye", [](View *v) { v->setRotationX(M_PI / 4); }, {95, 275}, {100, 140}},
    };
    for (const Turn &t : turns) {
        SCOPED_TRACE(t.name);
        t.turn(card);
        EXPECT_TRUE(isRedAt(t.nearCorner));
        EXPECT_FALSE(isRedAt(t.farCorner));
        EXPECT_NE(window.hitTest(t.nearCorner), behind);
        EXPECT_EQ(window.hitTest(t.farCorner), behind);
        card->setRotationX(0);
        card->setRotationY(0);
    }
    card->setRotationY(M_PI / 4);
    view_testing::saveShot(QStringLiteral("views_card_turned_about_y"));
}

TEST_F(TransformTest, ScaledToNothingTakesNoTouches)
{
    addRed(QRectF(0, 0, 200, 200));
    // A scale of 0 cannot be inverted, so no window point maps back into the card.
    card->setScale(0);
    EXPECT_EQ(window.hitTest(QPointF(200, 200)), behind);
    EXPECT_FALSE(isRedAt(QPointF(200, 200)));
}

TEST(TransformParts, SetTransformKeepsTranslationScaleAndRotation)
{
    // One matrix can be split in several ways, and the table fixes which is wanted: a half turn
    // equals a scale of (-1, -1) but must read as a turn of pi with scale 1. In the last case the
    // shift comes after scale and turn, so it stays (5, 6).
    struct Matrix {
        const char *name;
        QTransform transform;
        QPointF translation;
        qreal scaleX, scaleY, rotation;
    } matrices[] = {
        {"translation", QTransform::fromTranslate(10, -4), {10, -4}, 1, 1, 0},
        {"scale", QTransform::fromScale(1.5, 0.5), {}, 1.5, 0.5, 0},
        {"mirror", QTransform::fromScale(-1, 1), {}, -1, 1, 0},
        {"quarter turn", QTransform().rotate(90), {}, 1, 1, M_PI / 2},
        {"half turn", QTransform().rotate(180), {}, 1, 1, M_PI},
        {"scaled, turned, moved", QTransform::fromScale(2, 3) * QTransform().rotate(-30) * QTransform::fromTranslate(5, 6),
         {5, 6}, 2, 3, -M_PI / 6},
    };
    View view(QRectF(0, 0, 10, 10));
    for (const Matrix &m : matrices) {
        SCOPED_TRACE(m.name);
        view.setTransform(m.transform);
        EXPECT_EQ(view.translation(), m.translation);
        EXPECT_NEAR(view.scaleX(), m.scaleX, 1e-9);
        EXPECT_NEAR(view.scaleY(), m.scaleY, 1e-9);
        EXPECT_NEAR(view.rotation(), m.rotation, 1e-9);
        EXPECT_TRUE(near(view.transform(), m.transform));
    }
    // Several turns are kept as an angle, not as a matrix.
    view.setTransform({});
    // As a matrix, three full turns are the identity and would read back as 0.
    view.setRotation(6 * M_PI);
    EXPECT_DOUBLE_EQ(view.rotation(), 6 * M_PI);
    view.setRotationY(3.2 * M_PI);
    EXPECT_DOUBLE_EQ(view.rotationY(), 3.2 * M_PI);
}

TEST(TransformParts, SetTransformReadsTurnsAtThePerspectiveDistance)
{
    struct Matrix {
        const char *name;
        QTransform transform;
        qreal rotationX, rotationY, scale;
        QPointF translation;
    } matrices[] = {
        {"about Y", QTransform().rotate(60, Qt::YAxis), 0, M_PI / 3, 1, {}},
        {"about X", QTransform().rotate(-30, Qt::XAxis), -M_PI / 6, 0, 1, {}},
        {"turned, scaled, moved", QTransform().rotate(45, Qt::YAxis) * QTransform::fromScale(2, 2) * QTransform::fromTranslate(5, 6),
         0, M_PI / 4, 2, {5, 6}},
    };
    View view(QRectF(0, 0, 10, 10));
    // The distance QTransform::rotate sees its turns from.
    view.setPerspectiveDistance(1024);
    for (const Matrix &m : matrices) {
        SCOPED_TRACE(m.name);
        // rotate(60, Qt::YAxis) gives m11 = 0.5, just as a scale of 0.5 would. What tells them
        // apart is m13, -sin 60° / 1024, which is why the distance has to be set first.
        view.setTransform(m.transform);
        EXPECT_NEAR(view.rotationX(), m.rotationX, 1e-9);
        EXPECT_NEAR(view.rotationY(), m.rotationY, 1e-9);
        EXPECT_NEAR(view.scaleX(), m.scale, 1e-9);
        EXPECT_NEAR(view.scaleY(), m.scale, 1e-9);
        EXPECT_NEAR(view.rotation(), 0, 1e-9);
        EXPECT_NEAR(view.translation().x(), m.translation.x(), 1e-9);
        EXPECT_NEAR(view.translation().y(), m.translation.y(), 1e-9);
        EXPECT_TRUE(near(view.transform(), m.transform));
    }
}
