/*
 * Checks the ready-made views: pictures, labels, buttons, text inputs, alerts and animated images.
 * The accessibility tests go through QAccessible, so they see names, roles and presses as a screen
 * reader would, and they expect a press to follow the same rules as a touch. The tests of moving
 * pictures either wait in real time or step a ManualClock, which lets them name the millisecond of
 * a change. What is drawn is checked by comparing grabs of a view.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Font.h"
#include "platform/views/GifView.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/SystemAlert.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>

#include <functional>
#include <utility>

TEST(Images, NamedPicturesLoadAndMissingOnesAreNull)
{
    const QImage close = Images::named(QStringLiteral("test_close"));
    ASSERT_FALSE(close.isNull());
    EXPECT_EQ(close.size(), QSize(24, 24));
    EXPECT_EQ(Images::nameOf(close), QStringLiteral("test_close"));
    // A missing or empty name gives a null image rather than an error, and an ImageView passes
    // that on.
    EXPECT_TRUE(Images::named(QStringLiteral("no_such_picture")).isNull());
    EXPECT_TRUE(Images::named(QString()).isNull());
    ImageView view;
    view.setImageNamed(QStringLiteral("no_such_picture"));
    EXPECT_TRUE(view.image().isNull());
}

TEST(Accessibility, ViewsSayWhatTheyAreAndButtonsCanBePressed)
{
    Window window;
    auto *label = new Label(QRectF(0, 0, 100, 20));
    label->setText(QStringLiteral("余额"));
    auto *titled = new Button(QRectF(0, 30, 100, 40));
    titled->setTitle(QStringLiteral("确定"));
    titled->setImage(Images::named(QStringLiteral("test_close")));
    auto *pictureOnly = new Button(QRectF(0, 80, 44, 44));
    pictureOnly->setImage(Images::named(QStringLiteral("test_close")));
    auto *named = new Button(QRectF(0, 130, 44, 44));
    named->setImage(Images::named(QStringLiteral("test_close")));
    named->setAccessibleName(QStringLiteral("关闭"));
    auto *drawnWords = new Button(QRectF(0, 180, 100, 40));
    // No title or accessible name is set, yet the table below expects words: they come with the
    // picture itself.
    drawnWords->setBackgroundImage(Images::named(QStringLiteral("img_nicheng_qd_chang")));
    // The element type is spelled out because the pointers are of different classes, from which
    // plain braces could not deduce one.
    for (View *view : std::initializer_list<View *>{label, titled, pictureOnly, named, drawnWords})
        window.addSubview(view);

    struct Case {
        View *view;
        QAccessible::Role role;
        QString name;
    } cases[] = {
        {label, QAccessible::StaticText, QStringLiteral("余额")},
        {titled, QAccessible::Button, QStringLiteral("确定")},
        {pictureOnly, QAccessible::Button, QString()},  // a picture without words, never its file name
        {named, QAccessible::Button, QStringLiteral("关闭")},
        {drawnWords, QAccessible::Button, QStringLiteral("确定")},
    };
    for (const Case &c : cases) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(c.view);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
    }

    int presses = 0;
    pictureOnly->setAction([&] { ++presses; });
    QAccessibleActionInterface *action = QAccessible::queryAccessibleInterface(pictureOnly)->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
    pictureOnly->setEnabled(false);
    // The interface fetched before the change is used again: it must look at the button's state at
    // each press.
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
}

// A control without a title is named by what a sighted member reads on it
// or, laid over other views, under it; a container without an action is no
// control; a field is one node named by its caption, which takes text.
TEST(Accessibility, ControlsWithoutTitlesAreNamedByWhatIsOnOrUnderThem)
{
    Window window;
    auto *icon = new ImageView(QRectF(0, 0, 44, 44));
    icon->setImageNamed(QStringLiteral("back"));
    auto *overIcon = new Button(icon->frame());
    overIcon->setAction([] {});
    auto *balance = new Label(QRectF(100, 0, 100, 20));
    balance->setText(QStringLiteral("1000.00 元宝"));
    auto *overLabel = new Button(QRectF(90, 0, 120, 40));
    overLabel->setAction([] {});
    auto *cell = new View(QRectF(0, 50, 70, 64));
    for (const auto &[top, text] : {std::pair{15, "大"}, std::pair{37, "1:2.0"}}) {
        auto *line = new Label(QRectF(0, top, 70, 12));
        line->setText(QString::fromUtf8(text));
        cell->addSubview(line);
    }
    // The button spans x 15 to 55 while the labels under it run from 0 to 70, so a partly covered
    // label still counts. The words are joined from top to bottom: the label at y = 65 in the
    // window, then the one at 87.
    auto *rule = new Button(QRectF(15, 50, 40, 64));
    rule->setAction([] {});
    auto *card = new Button(QRectF(100, 50, 150, 64));
    card->setAction([] {});
    auto *onCard = new Label(QRectF(0, 0, 150, 20));
    onCard->setText(QStringLiteral("初级房"));
    card->addSubview(onCard);
    auto *container = new Button(QRectF(0, 150, 300, 60));
    auto *caption = new Label(QRectF(12, 20, 58, 20));
    caption->setText(QStringLiteral("投注金额:"));
    container->addSubview(caption);
    // The field is no sibling of its caption: it sits one level deeper, in this box. By place it
    // follows the caption, which ends at x = 70 in the container, while the field starts at 72 +
    // 12 = 84.
    auto *box = new View(QRectF(72, 14, 120, 36));
    container->addSubview(box);
    auto *field = new TextField(QRectF(12, 0, 108, 36));
    box->addSubview(field);
    // The order is the stacking order: each covered view comes before the button over it.
    for (View *view : std::initializer_list<View *>{icon, overIcon, balance, overLabel, cell, rule, card, container})
        window.addSubview(view);

    const auto nameOf = [](View *view) { return QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name); };
    EXPECT_EQ(nameOf(overIcon), QStringLiteral("返回")) << "the words of the icon under it";
    EXPECT_EQ(nameOf(overLabel), QStringLiteral("1000.00 元宝"));
    EXPECT_EQ(nameOf(rule), QStringLiteral("大 1:2.0")) << "the rule and its odds beneath it";
    EXPECT_EQ(nameOf(card), QStringLiteral("初级房"));
    QAccessibleActionInterface *containerActions = QAccessible::queryAccessibleInterface(container)->actionInterface();
    // Having no action interface at all is as good as having one that lists no press.
    EXPECT_TRUE(!containerActions || !containerActions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        << "a button used as a container offers no press";

    QAccessibleInterface *fieldNode = QAccessible::queryAccessibleInterface(field);
    EXPECT_EQ(fieldNode->role(), QAccessible::EditableText);
    EXPECT_EQ(fieldNode->text(QAccessible::Name), QStringLiteral("投注金额")) << "its caption, without the colon";
    EXPECT_EQ(fieldNode->childCount(), 0) << "the editor is no second node";
    fieldNode->setText(QAccessible::Value, QStringLiteral("10"));
    EXPECT_EQ(field->text(), QStringLiteral("10"));
    EXPECT_EQ(fieldNode->text(QAccessible::Value), QStringLiteral("10"));
    ASSERT_NE(fieldNode->editableTextInterface(), nullptr);
    // Set last, so that the caption could be checked while there was no placeholder.
    field->setPlaceholder(QStringLiteral("请输入金额"));
    EXPECT_EQ(fieldNode->text(QAccessible::Name), QStringLiteral("请输入金额")) << "a placeholder comes first";
}

// A press through accessibility goes where a touch at the button would go, and nowhere else.
TEST(Accessibility, APressReachesOnlyAButtonATouchWouldReach)
{
    struct Case {
        const char *name;
        std::function<void(Button *button, View *holder, View *cover)> set;
        bool pressed;
    };
    // The button spans x 10 to 90 in a holder 200 wide; moved to x = 300 it is outside the holder,
    // where a touch cannot reach it. A cover 75 wide hides its centre, x = 50, but leaves 75 to 90
    // free, and the press still arrives, so the centre need not be free.
    const QList<Case> cases{
        {"as it is", [](Button *, View *, View *) {}, true},
        {"disabled", [](Button *button, View *, View *) { button->setEnabled(false); }, false},
        {"busy", [](Button *button, View *, View *) { button->setUserInteractionEnabled(false); }, false},
        {"in a busy view", [](Button *, View *holder, View *) { holder->setUserInteractionEnabled(false); }, false},
        {"hidden", [](Button *button, View *, View *) { button->setHidden(true); }, false},
        {"in a hidden view", [](Button *, View *holder, View *) { holder->setHidden(true); }, false},
        {"transparent", [](Button *button, View *, View *) { button->setAlpha(0); }, false},
        {"outside its view", [](Button *button, View *, View *) { button->setFrame(QRectF(300, 10, 80, 40)); }, false},
        {"covered", [](Button *, View *, View *cover) { cover->setFrame(QRectF(0, 0, 200, 100)); }, false},
        {"covered by a view that takes no touches",
         [](Button *, View *, View *cover) {
             cover->setFrame(QRectF(0, 0, 200, 100));
             cover->setUserInteractionEnabled(false);
         },
         true},
        {"covered but at one end", [](Button *, View *, View *cover) { cover->setFrame(QRectF(0, 0, 75, 100)); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        auto *holder = new View(QRectF(0, 0, 200, 100));
        window.addSubview(holder);
        auto *button = new Button(QRectF(10, 10, 80, 40));
        button->setTitle(QStringLiteral("提交"));
        holder->addSubview(button);
        // Added after the holder, so it lies above it; at y = 200 it covers nothing until a case
        // gives it a new frame.
        auto *cover = new View(QRectF(0, 200, 10, 10));
        window.addSubview(cover);
        int presses = 0;
        button->setAction([&] { ++presses; });
        c.set(button, holder, cover);
        // True in each case: the button offers its press even when the press then does nothing.
        // The count tells whether it arrived.
        EXPECT_TRUE(view_testing::pressByAccessibility(button));
        EXPECT_EQ(presses, c.pressed ? 1 : 0);
    }
}

// A view made tappable by a tap recogniser offers the press, and the press
// is the tap a touch at it would make, under the same rule as a button's.
TEST(Accessibility, APressRunsTheTapOfAViewATouchWouldReach)
{
    struct Case {
        const char *name;
        std::function<void(View *card, TapGesture *tap, View *cover)> set;
        bool offered;
        bool tapped;
    };
    // Offering and arriving are separate answers. A recogniser switched off takes the offer away,
    // while a card that is covered, hidden, busy or disabled still offers a press that does
    // nothing.
    const QList<Case> cases{
        {"as it is", [](View *, TapGesture *, View *) {}, true, true},
        {"its middle a button of its own",
         [](View *card, TapGesture *, View *) {
             // Takes x 20 to 60 and y 10 to 30 of the 80 x 40 card, and with them its centre (40,
             // 20). The press has to find a spot outside this button.
             auto *inside = new Button(QRectF(20, 10, 40, 20));
             inside->setAction([] { ADD_FAILURE() << "the press went to the button inside"; });
             card->addSubview(inside);
         },
         true, true},
        {"covered", [](View *, TapGesture *, View *cover) { cover->setFrame(QRectF(0, 0, 200, 100)); }, true, false},
        {"hidden", [](View *card, TapGesture *, View *) { card->setHidden(true); }, true, false},
        {"busy", [](View *card, TapGesture *, View *) { card->setUserInteractionEnabled(false); }, true, false},
        {"disabled", [](View *card, TapGesture *, View *) { card->setEnabled(false); }, true, false},
        {"its recogniser off", [](View *, TapGesture *tap, View *) { tap->setEnabled(false); }, false, false},
        {"its recogniser refusing the touch",
         [](View *, TapGesture *tap, View *) {
             // The recogniser stays on, so the press is offered; the refusal comes when the touch
             // is tried.
             tap->setShouldReceiveTouch([](GestureRecognizer &, View &) { return false; });
         },
         true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        auto *card = new View(QRectF(10, 10, 80, 40));
        window.addSubview(card);
        auto *cover = new View(QRectF(0, 200, 10, 10));
        window.addSubview(cover);
        QList<QPointF> taps;
        // Notes where the tap landed, in the card's coordinates, so that the place can be checked
        // as well as the count.
        auto *tap = new TapGesture([&](GestureRecognizer &recognizer) { taps.append(recognizer.locationInView(card)); });
        card->addGestureRecognizer(tap);
        c.set(card, tap, cover);
        EXPECT_EQ(view_testing::pressByAccessibility(card), c.offered);
        // Stops the test when the count is wrong, as first() must not be called on an empty list.
        ASSERT_EQ(taps.size(), c.tapped ? 1 : 0);
        if (c.tapped)
            EXPECT_TRUE(card->bounds().contains(taps.first()));
    }
}

TEST(ButtonStates, EachStateFallsBackToNormal)
{
    Window window;
    window.makeKeyAndVisible();
    auto *button = new Button(QRectF(10, 10, 100, 40));
    window.addSubview(button);
    button->setTitle(QStringLiteral("关注"));
    button->setTitle(QStringLiteral("已关注"), Button::State::Selected);
    button->setTitleColor(Qt::red, Button::State::Disabled);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("关注"));
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("已关注"));
    // Selected has a title of its own but no colour, so the colour is Normal's: white, as none was
    // set.
    EXPECT_EQ(button->titleColor(button->currentState()), QColor(Qt::white));
    button->setEnabled(false);
    // The button is still selected, but Disabled wins. That state has no title, so Normal's is
    // shown and not the selected one; its colour is its own.
    EXPECT_EQ(button->currentState(), Button::State::Disabled);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("关注"));
    EXPECT_EQ(button->titleColor(button->currentState()), QColor(Qt::red));
    int taps = 0;
    button->setAction([&] { ++taps; });
    view_testing::tap(button);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(view_testing::findButton(QStringLiteral("关注")), button);
}

TEST(LabelLayout, LinesBreakAndTruncateAsAsked)
{
    Label label(QRectF(0, 0, 100, 200));
    label.setText(QStringLiteral("one two three four five six seven eight"));
    const qreal line = QFontMetricsF(label.font()).height();
    struct Case {
        // 0 lines means no limit; 0 expected lines means the count is left open, since it depends
        // on the font.
        int lines;
        Label::LineBreak mode;
        qreal spacing;
        int expectedLines;
    } cases[] = {
        {1, Label::LineBreak::TruncateTail, 0, 1},
        {2, Label::LineBreak::WordWrap, 0, 2},
        {0, Label::LineBreak::WordWrap, 0, 0},  // as many as the text needs
        {0, Label::LineBreak::WordWrap, 4, 0},
    };
    int unlimited = 0;
    for (const Case &c : cases) {
        label.setNumberOfLines(c.lines);
        label.setLineBreakMode(c.mode);
        label.setLineSpacing(c.spacing);
        // A height of 0 does not limit the answer: the label says how much it needs at that width.
        const QSizeF fits = label.sizeThatFits(QSizeF(100, 0));
        EXPECT_LE(fits.width(), 100);
        // n lines have n - 1 gaps, so one more gap is added before dividing. Three lines of 20
        // with gaps of 4 are 68 high: (68 + 4) / (20 + 4) = 3.
        const int lines = qRound((fits.height() + c.spacing) / (line + c.spacing));
        if (c.expectedLines)
            EXPECT_EQ(lines, c.expectedLines);
        else
            unlimited = lines;
    }
    EXPECT_GE(unlimited, 3);
    label.setText({});
    EXPECT_EQ(label.sizeThatFits(QSizeF(100, 0)), QSizeF(0, 0));
}

// An input draws its text and placeholder in its own font, set before or after it is shown.
TEST(TextInputFont, TheEditorTakesTheInputsFont)
{
    Window window;
    window.makeKeyAndVisible();
    auto *field = new TextField(QRectF(10, 10, 200, 30));
    auto *text = new TextView(QRectF(10, 50, 200, 80));
    field->setFont(Font::system(13));
    window.addSubview(field);
    window.addSubview(text);
    // The first font was set before the field was in a window, so it is given time to arrive. The
    // later changes are read at once, with no wait.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_EQ(field->editor()->font().pixelSize(), 13);
    field->setFont(Font::system(12));
    text->setFont(Font::system(15));
    EXPECT_EQ(field->editor()->font().pixelSize(), 12);
    EXPECT_EQ(text->editor()->font().pixelSize(), 15);
}

TEST(SystemAlertTest, PressingAButtonClosesTheAlertAndReportsItsIndex)
{
    // Holds for the whole process, so it is turned off again at the end.
    Animation::setInstant(true);
    Window window;
    window.makeKeyAndVisible();
    int underneath = 0;
    auto *behind = new Button(window.bounds());
    behind->setAction([&] { ++underneath; });
    window.addSubview(behind);

    std::vector<int> pressed;
    // A QPointer turns null when its object is deleted, which is how the test learns that the
    // alert is gone.
    QPointer<SystemAlert> alert = SystemAlert::show(QStringLiteral("收到好友请求"), QStringLiteral("someone"),
                                                    {QStringLiteral("拒绝"), QStringLiteral("来吧")},
                                                    [&](int index) { pressed.push_back(index); });
    ASSERT_NE(view_testing::findLabel(QStringLiteral("收到好友请求")), nullptr);
    Button *accept = view_testing::findButton(QStringLiteral("来吧"));
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(alert)->role(), QAccessible::AlertMessage);
    view_testing::saveShot(QStringLiteral("views_system_alert"));

    // The dimmed background takes touches; the window behind gets none.
    view_testing::tapAt(QPointF(20, 20));
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(underneath, 0);

    view_testing::tap(accept);
    // Indexes count from 0 in the order of the titles, so the second button gives 1.
    EXPECT_EQ(pressed, std::vector<int>{1});
    // The report comes with the press, but the alert may be deleted later, so the test waits for
    // it.
    testing_support::waitUntil([&] { return alert.isNull(); });
    EXPECT_TRUE(alert.isNull());
    EXPECT_EQ(view_testing::findButton(QStringLiteral("来吧")), nullptr);

    // Without buttons a tap anywhere closes it.
    alert = SystemAlert::show(QStringLiteral("提示"), {}, {}, [&](int index) { pressed.push_back(index); });
    view_testing::tapAt(QPointF(20, 20));
    // A close without a button is reported as -1.
    EXPECT_EQ(pressed, (std::vector<int>{1, -1}));
    Animation::setInstant(false);
}

TEST(AnimatedViews, GifPlaysItsFramesAndTheIndicatorHidesWhenStopped)
{
    GifView gif(QRectF(0, 0, 40, 40));
    gif.setGifNamed(QStringLiteral("test_spinner"));
    ASSERT_TRUE(gif.isValid());
    EXPECT_EQ(gif.frameCount(), 2);
    gif.startAnimating();
    EXPECT_TRUE(gif.isAnimating());
    // No clock is held here, so the frames move in real time and the test waits.
    EXPECT_TRUE(testing_support::waitUntil([&] { return gif.currentFrame() == 1; }));
    gif.stopAnimating();
    EXPECT_FALSE(gif.isAnimating());
    gif.setGifNamed(QStringLiteral("no_such_gif"));
    EXPECT_FALSE(gif.isValid());
    gif.startAnimating();
    EXPECT_FALSE(gif.isAnimating());

    View parent(QRectF(0, 0, 100, 100));
    auto *spinner = new ActivityIndicator(ActivityIndicator::Style::Gray);
    parent.addSubview(spinner);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    spinner->setHidesWhenStopped(false);
    // The indicator is stopped at this point, so it appears as soon as the rule is lifted.
    EXPECT_FALSE(spinner->isHidden());
}

TEST(AnimatedViews, GifFramesAndTheIndicatorTurnOnlyAsTheHeldClockMoves)
{
    // Declared before the views, so it is destroyed after them.
    ManualClock clock;
    GifView gif(QRectF(0, 0, 40, 40));
    gif.setGifNamed(QStringLiteral("test_spinner"));
    gif.startAnimating();
    // Moves in steps of 10 ms for at most 2 seconds and asks before each step, so the clock stops
    // at the step that made the condition true. A condition that is not met returns false rather
    // than hanging.
    const auto advanceUntil = [&clock](const std::function<bool()> &done) {
        for (int ms = 0; ms < 2000 && !done(); ms += 10)
            clock.advance(10);
        return done();
    };
    EXPECT_EQ(gif.currentFrame(), 0);
    EXPECT_TRUE(advanceUntil([&] { return gif.currentFrame() == 1; }));
    EXPECT_TRUE(advanceUntil([&] { return gif.currentFrame() == 0; })) << "it loops";

    QList<QImage> frames;
    for (const QColor colour : {Qt::red, Qt::green}) {
        QImage frame(4, 4, QImage::Format_ARGB32);
        frame.fill(colour);
        frames << frame;
    }
    // One second over two frames is 500 ms each, counted from this call: frame 0 at 499 ms, frame
    // 1 at 500.
    gif.setAnimationImages(frames, 1.0);
    EXPECT_TRUE(gif.isAnimating());
    clock.advance(499);
    EXPECT_EQ(gif.currentFrame(), 0);
    clock.advance(1);
    EXPECT_EQ(gif.currentFrame(), 1);

    ActivityIndicator spinner(ActivityIndicator::Style::WhiteLarge);
    spinner.setColor(Qt::black);
    spinner.startAnimating();
    const QImage first = spinner.grab().toImage();
    clock.advance(79);
    EXPECT_EQ(spinner.grab().toImage(), first);
    clock.advance(1);
    EXPECT_NE(spinner.grab().toImage(), first) << "the wheel turns a spoke every 80 ms";
}

// One of the app's own GIFs plays the frames the build decoded from it, as the
// GIF decoder gives them, with their delays, and needs no decoder to play.
TEST(AnimatedViews, TheAppsOwnGifPlaysItsDecodedFramesWithoutTheGifDecoder)
{
    // Linux lists in this file what a process has mapped, so it shows whether a library was
    // loaded. Where it cannot be opened the answer is false.
    const auto mapped = [](const char *library) {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
    };
    // A decoder loaded earlier stays mapped, so the check after playing could not tell who loaded
    // it.
    if (mapped("libqgif"))
        GTEST_SKIP() << "an earlier case in this process loaded the GIF decoder";
    ManualClock clock;
    GifView gif(QRectF(0, 0, 40, 40));
    gif.setGifNamed(QStringLiteral("pika2"));
    ASSERT_TRUE(gif.isValid());
    gif.startAnimating();
    QList<QImage> shown{gif.grab().toImage()};
    QList<int> waitedMs;
    // Measures how long each frame stays. A frame of 100 ms changes on the tenth step, when waited
    // is 90, so 90 + 10 is noted; the -10 then becomes 0 through the loop's own step. Ten seconds
    // without a new frame end the loop.
    for (int waited = 0; shown.size() < gif.frameCount() && waited < 10000; waited += 10) {
        clock.advance(10);
        if (gif.currentFrame() == shown.size()) {
            shown << gif.grab().toImage();
            waitedMs << waited + 10;
            waited = -10;
        }
    }
    // Has to come before the reader below, which brings in the decoder itself.
    EXPECT_FALSE(mapped("libqgif"));

    QImageReader reader(QStringLiteral(":/images/pika2.gif"), "gif");
    QImage frame;
    QList<int> delaysMs;
    int index = 0;
    while (reader.read(&frame)) {
        ASSERT_LT(index, shown.size());
        // The decoded frame goes through a GifView of the same size, so both pictures are scaled
        // the same way before they are compared.
        GifView one(QRectF(0, 0, 40, 40));
        one.setAnimationImages({frame}, 1);
        EXPECT_EQ(shown[index], one.grab().toImage()) << "frame " << index;
        // A delay of 0 or less counts as 100 ms.
        delaysMs << (reader.nextImageDelay() > 0 ? reader.nextImageDelay() : 100);
        ++index;
    }
    EXPECT_EQ(index, gif.frameCount());
    // The measuring ended when the last frame appeared, so its own delay was not timed: n frames
    // give n - 1 waits.
    delaysMs.removeLast();
    EXPECT_EQ(waitedMs, delaysMs);
}

TEST(StretchableImages, CapInsetsKeepTheirSizeWhileTheMiddleStretches)
{
    // A 30 x 30 picture: a red border 10 thick round a blue middle.
    QImage picture(30, 30, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    const QImage stretchable = Images::resizable(picture, QMarginsF(10, 10, 10, 10));
    EXPECT_EQ(Images::capInsetsOf(stretchable), QMarginsF(10, 10, 10, 10));
    // The insets belong to the returned image; the picture handed in still has none.
    EXPECT_EQ(Images::capInsetsOf(picture), QMarginsF());

    auto drawn = [](const QImage &image) {
        ImageView view(QRectF(0, 0, 120, 60));
        view.setImage(image);
        return view.grab().toImage();
    };
    const QImage plain = drawn(picture);
    const QImage capped = drawn(stretchable);
    // Drawn at 120 x 60, the whole picture grows 4 times across and twice down, so its top border
    // is 20 high and covers y = 15. With caps the border stays 10, and the middle fills x 10 to
    // 110 and y 10 to 50.
    EXPECT_EQ(plain.pixelColor(60, 15), QColor(Qt::red)) << "scaled whole, the border grows";
    EXPECT_EQ(capped.pixelColor(60, 15), QColor(Qt::blue));
    for (QPoint border : {QPoint(5, 5), QPoint(60, 5), QPoint(115, 30), QPoint(60, 55), QPoint(5, 30)})
        EXPECT_EQ(capped.pixelColor(border), QColor(Qt::red)) << border.x() << "," << border.y();
    // (15, 15) and (104, 44) lie near the corners of the middle and would be red if the picture
    // were scaled whole.
    for (QPoint middle : {QPoint(15, 15), QPoint(60, 30), QPoint(104, 44)})
        EXPECT_EQ(capped.pixelColor(middle), QColor(Qt::blue)) << middle.x() << "," << middle.y();
}
