/*
 * Checks how focus in text inputs drives the on-screen keyboard, and how inputs ask before they
 * change their text. The fixture records the keyboard's will-show, will-hide and will-change-frame
 * notifications in the order posted, and tests compare that record after taps, key strokes and
 * views being taken away. Later tests type into fields and text views whose hooks may refuse or
 * replace an edit, and into fields limited to a number, decimal or phone pad. Keyboard state is
 * shared by the process, so each test ends the editing before its window goes.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/Animation.h"
#include "platform/views/Keyboard.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"
#include "platform/views/TimelineAnimation.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace {

// One notification as the observer got it: its name and the map with frames, duration and curve.
struct Posted {
    QString name;
    QVariantMap userInfo;
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        screen = new View(window.bounds());
        window.addSubview(screen);
        for (const QString &name :
             {Keyboard::willShowNotification, Keyboard::willHideNotification, Keyboard::willChangeFrameNotification})
            NotificationCenter::defaultCenter().addObserver(&observer, name, [this, name](const QVariant &info) {
                posted.push_back({name, info.toMap()});
            });
    }
    // The keyboard outlives the window: a case leaves it hidden, as it found it.
    void TearDown() override { screen->endEditing(); }

    // The will-show and will-hide notifications posted, or all of them.
    QList<QString> names(bool withFrameChanges = false) const
    {
        // Frame changes are left out unless asked for, so most tests can compare just the shows
        // and hides.
        QList<QString> list;
        for (const Posted &p : posted)
            if (withFrameChanges || p.name != Keyboard::willChangeFrameNotification)
                list.append(p.name);
        return list;
    }

    // Declared before the window, so it is built first and destroyed last.
    view_testing::OnScreenKeyboard keyboard;
    Window window;
    View *screen = nullptr;
    QObject observer;
    std::vector<Posted> posted;
};

const QString show = Keyboard::willShowNotification;
const QString hide = Keyboard::willHideNotification;

}  // namespace

TEST_F(KeyboardTest, FocusPostsWillShowAndResigningWillHideOnce)
{
    auto *first = new TextField(QRectF(10, 100, 200, 30));
    auto *second = new TextView(QRectF(10, 200, 200, 80));
    screen->addSubview(first);
    screen->addSubview(second);
    int began = 0, ended = 0;
    first->setDidBeginEditing([&] { ++began; });
    first->setDidEndEditing([&] { ++ended; });

    ASSERT_TRUE(view_testing::tap(first));
    ASSERT_TRUE(first->isFirstResponder());
    ASSERT_EQ(names(), QList<QString>{show});
    // The window is 375 by 667 and the keyboard 216 high, so its top ends up at 667 - 216 = 451.
    EXPECT_EQ(posted[0].userInfo.value(Keyboard::frameEndKey).toRectF(), QRectF(0, 667 - 216, 375, 216));
    EXPECT_DOUBLE_EQ(posted[0].userInfo.value(Keyboard::animationDurationKey).toDouble(), 0.25);
    EXPECT_TRUE(Keyboard::isShown());

    // Moving to another input keeps the keyboard up.
    ASSERT_TRUE(view_testing::tap(second));
    // The second input posts another show with no hide between, so an observer has to cope with
    // two shows in a row.
    EXPECT_EQ(names(), (QList<QString>{show, show}));
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);

    screen->endEditing();
    EXPECT_FALSE(second->isFirstResponder());
    EXPECT_EQ(names(), (QList<QString>{show, show, hide}));
    EXPECT_FALSE(Keyboard::isShown());
    // Nothing is being edited any more, so this call posts nothing and the count stays at 3.
    screen->endEditing();
    EXPECT_EQ(names().size(), 3);
}

// The desktop draws no keyboard: its height is 0, and a focused input
// makes nothing move out of its way.
TEST_F(KeyboardTest, OnTheDesktopNoKeyboardGoesUpAndNothingIsPosted)
{
    // The fixture starts with the keyboard on screen, so this test switches it off itself.
    Keyboard::setOnScreen(false);
    EXPECT_EQ(Keyboard::height(), 0);
    // The frame keeps its place at the window's bottom edge with no height, so code that subtracts
    // it moves nothing.
    EXPECT_EQ(Keyboard::frame(), QRectF(0, 667, 375, 0));
    auto *field = new TextField(QRectF(10, 100, 200, 30));
    auto *text = new TextView(QRectF(10, 200, 200, 80));
    screen->addSubview(field);
    screen->addSubview(text);
    ASSERT_TRUE(view_testing::tap(field));
    ASSERT_TRUE(field->isFirstResponder());
    // Editing is tracked without a keyboard: the input is known even though nothing is shown.
    EXPECT_EQ(Keyboard::editingInput(), field);
    ASSERT_TRUE(view_testing::tap(text));
    ASSERT_TRUE(text->isFirstResponder());
    screen->endEditing();
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_EQ(Keyboard::editingInput(), nullptr);
    EXPECT_FALSE(Keyboard::isShown());
    // Frame changes are included here, so this rules out all three notifications and not just show
    // and hide.
    EXPECT_TRUE(names(true).isEmpty());

    // The phone's keyboard, turned on, goes up as before.
    Keyboard::setOnScreen(true);
    EXPECT_EQ(Keyboard::height(), 216);
    // The field had been edited before with the keyboard off; focusing it now posts one show, just
    // as a first focus does.
    ASSERT_TRUE(view_testing::tap(field));
    EXPECT_EQ(names(), QList<QString>{show});
    EXPECT_TRUE(Keyboard::isShown());
}

TEST_F(KeyboardTest, ShouldBeginRefusalKeepsFocusAndKeyboardAway)
{
    auto *field = new TextField(QRectF(10, 100, 200, 30));
    screen->addSubview(field);
    int asked = 0;
    // The comma operator counts the question and then answers false.
    field->setShouldBeginEditing([&] { return ++asked, false; });

    EXPECT_FALSE(field->becomeFirstResponder());
    view_testing::tap(field);
    // One question comes from the direct call and one from the tap, so both ways to focus pass
    // through the hook.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(field->isFirstResponder());
    // The QLineEdit inside must stay without focus too, or it would take keys while the field says
    // it is not being edited.
    EXPECT_FALSE(field->lineEdit()->hasFocus());
    EXPECT_TRUE(posted.empty());
}

TEST_F(KeyboardTest, GoingUpAndDownChangesTheFrameFromBeginToEnd)
{
    auto *first = new TextField(QRectF(10, 100, 200, 30));
    auto *second = new TextField(QRectF(10, 200, 200, 30));
    screen->addSubview(first);
    screen->addSubview(second);
    // When down, the keyboard keeps its full size and lies just below the window, starting at y
    // 667. A change of frame is thus a pure move of 216 points.
    const QRectF up(0, 667 - 216, 375, 216), down(0, 667, 375, 216);
    const QString change = Keyboard::willChangeFrameNotification;
    // An action with the notifications it must post, in order, each with its begin and end frame.
    // The frame change comes before the show or hide. Moving to another field changes no frame, so
    // it posts only a show whose two frames are equal.
    struct Step {
        const char *name;
        std::function<void()> act;
        std::vector<std::tuple<QString, QRectF, QRectF>> posts;
    } steps[] = {
        {"up", [&] { view_testing::tap(first); }, {{change, down, up}, {show, down, up}}},
        {"to another field", [&] { view_testing::tap(second); }, {{show, up, up}}},
        {"down", [&] { screen->endEditing(); }, {{change, up, down}, {hide, up, down}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // The steps build on each other's focus, and only the record is reset between them.
        posted.clear();
        step.act();
        // Has to stop on a wrong count, since the loop indexes both lists with the same number.
        ASSERT_EQ(posted.size(), step.posts.size());
        for (size_t i = 0; i < posted.size(); ++i) {
            const auto &[name, begin, end] = step.posts[i];
            EXPECT_EQ(posted[i].name, name);
            EXPECT_EQ(posted[i].userInfo.value(Keyboard::frameBeginKey).toRectF(), begin);
            EXPECT_EQ(posted[i].userInfo.value(Keyboard::frameEndKey).toRectF(), end);
            EXPECT_DOUBLE_EQ(posted[i].userInfo.value(Keyboard::animationDurationKey).toDouble(), 0.25);
            EXPECT_EQ(posted[i].userInfo.value(Keyboard::animationCurveKey), QVariant(7));
        }
    }
}

TEST_F(KeyboardTest, AnAnimationGivenTheKeyboardsCurveFollowsIt)
{
    // Time moves only by the advance() calls below, so the bar can be read at exact points of the
    // animation.
    ManualClock clock;
    auto *field = new TextField(QRectF(10, 100, 200, 30));
    // The bar is 50 high and ends at the window's bottom edge of 667; with the keyboard up it has
    // to rest on it at 617 - 216 = 401.
    auto *bar = new View(QRectF(0, 617, 375, 50));
    screen->addSubview(field);
    screen->addSubview(bar);
    // Does what a screen would do: it takes duration and curve from the notification, so its bar
    // moves in step with the keyboard.
    NotificationCenter::defaultCenter().addObserver(&observer, show, [bar](const QVariant &info) {
        const QVariantMap keyboard = info.toMap();
        Animation::Options options;
        options.duration = keyboard.value(Keyboard::animationDurationKey).toDouble();
        options.curve = Animation::curveForValue(keyboard.value(Keyboard::animationCurveKey).toInt());
        Animation::animate(bar, options, [bar] { bar->setFrame(QRectF(0, 617 - 216, 375, 50)); });
    });
    ASSERT_TRUE(view_testing::tap(field));

    // Checked on frames, where the screen is exactly on the curve.
    const qint64 frame = TimelineAnimation::frameInterval();
    // The curve runs well ahead of easeInOut: at a fifth of the time the lead is over 0.2, more
    // than 43 of the 216 points. An animation on the default curve would therefore miss the
    // half-point tolerance below.
    const QEasingCurve curve = Animation::keyboard();
    qint64 shownMs = 0;
    // These are frame counts from the start, not steps. Going from 2 to 4 frames advances the
    // clock by 4 frames less the time already shown, which is 2 frames.
    for (int frames : {2, 4, 6, 10}) {
        clock.advance(frames * frame - shownMs);
        shownMs = frames * frame;
        // 250 is the duration in ms. At a progress of 0.5 the bar would stand at 617 - 108 = 509.
        const qreal progress = curve.valueForProgress(shownMs / 250.0);
        SCOPED_TRACE(shownMs);
        // Converting a point gives where the bar is on screen at this moment, part way through the
        // animation.
        EXPECT_NEAR(bar->convertPoint(QPointF(0, 0), screen).y(), 617 - 216 * progress, 0.5);
    }
    // The keyboard's curve is not the default one.
    EXPECT_GT(curve.valueForProgress(0.2) - Animation::easeInOut().valueForProgress(0.2), 0.2);
    // Runs out the rest of the 250 ms, after which the bar must be exactly at its end and no
    // longer just near it.
    clock.advance(250 - shownMs);
    EXPECT_EQ(bar->convertPoint(QPointF(0, 0), screen).y(), 617 - 216);
}

TEST_F(KeyboardTest, TheKeyboardGoesDownOnceWithTheFieldBeingEdited)
{
    // One way for the field to disappear while it is edited, acting either on the field or on the
    // view that holds it.
    struct Case {
        const char *name;
        std::function<void(TextField *field, View *holder)> takeAway;
        int didEnd;  // a destroyed field is told nothing
    } cases[] = {
        {"the field hidden", [](TextField *field, View *) { field->setHidden(true); }, 1},
        {"its superview hidden", [](TextField *, View *holder) { holder->setHidden(true); }, 1},
        {"the field hidden as a widget", [](TextField *field, View *) { static_cast<QWidget *>(field)->hide(); }, 1},
        {"the field removed", [](TextField *field, View *) { field->removeFromSuperview(); field->deleteLater(); }, 1},
        {"its superview removed", [](TextField *, View *holder) { holder->removeFromSuperview(); }, 1},
        {"the field destroyed", [](TextField *field, View *) { delete field; }, 0},
        {"its superview destroyed", [](TextField *, View *holder) { delete holder; }, 0},
    };
    // Another field, where Qt would send the focus next.
    auto *other = new TextField(QRectF(10, 300, 200, 30));
    // Stays visible through all cases, so there is always an input that could wrongly take over
    // the focus and bring the keyboard back up.
    screen->addSubview(other);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases destroy the holder. The QPointer then turns null, which makes the delete at
        // the end of the loop harmless.
        QPointer<View> holder = new View(QRectF(0, 0, 375, 200));
        screen->addSubview(holder);
        auto *field = new TextField(QRectF(10, 100, 200, 30));
        holder->addSubview(field);
        int ended = 0;
        field->setDidEndEditing([&] { ++ended; });
        ASSERT_TRUE(view_testing::tap(field));
        ASSERT_EQ(Keyboard::editingInput(), field);
        // Drops the notifications of the tap, so that only those caused by taking the field away
        // are counted.
        posted.clear();

        c.takeAway(field, holder);
        // Some ways of going may be noticed only once the event loop runs, so this waits for both
        // notifications.
        EXPECT_TRUE(testing_support::waitUntil([&] { return names(true).size() >= 2; }));
        // The whole list is compared, so a second hide, or a show for another field, would fail
        // here.
        EXPECT_EQ(names(true), (QList<QString>{Keyboard::willChangeFrameNotification, hide}));
        EXPECT_FALSE(Keyboard::isShown());
        EXPECT_EQ(Keyboard::editingInput(), nullptr);
        EXPECT_FALSE(other->isFirstResponder());
        EXPECT_EQ(ended, c.didEnd);
        // Frees the holder in the cases that left it alive, including the one where it was taken
        // out of the screen and has no parent to delete it.
        delete holder;
    }
}

TEST_F(KeyboardTest, ShouldReturnIsAskedOnReturn)
{
    auto *field = new TextField(QRectF(10, 100, 200, 30));
    screen->addSubview(field);
    int returns = 0;
    // The hook itself ends the editing; the hide expected below comes from that call.
    field->setShouldReturn([&] {
        ++returns;
        field->resignFirstResponder();
        return true;
    });
    ASSERT_TRUE(view_testing::typeInto(field, QStringLiteral("ab")));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(names(), (QList<QString>{show, hide}));
}

// Both kinds of input ask shouldChangeText the same way.
template <typename Input>
class ShouldChangeTest : public KeyboardTest {};
using Inputs = ::testing::Types<TextField, TextView>;
// The suite runs each TYPED_TEST once per type in the list. The fixture is a template, so
// inherited members have to be reached through `this->`.
TYPED_TEST_SUITE(ShouldChangeTest, Inputs);

TYPED_TEST(ShouldChangeTest, RefusedChangesAreDroppedAndRangesAreReported)
{
    auto *input = new TypeParam(QRectF(10, 100, 200, 60));
    this->screen->addSubview(input);
    // One question put to the hook: the range to be replaced, in the text before the edit, and
    // what would go there.
    struct Asked {
        int start, length;
        QString replacement;
    };
    std::vector<Asked> asked;
    int changes = 0;
    // Allows an edit only if the text it leads to has at most 4 characters. For the key "5" that
    // is 4 - 0 + 1 = 5, so it is refused.
    input->setShouldChangeText([&](int start, int length, const QString &replacement) {
        asked.push_back({start, length, replacement});
        return input->text().size() - length + replacement.size() <= 4;
    });
    input->setTextDidChange([&] { ++changes; });

    ASSERT_TRUE(view_testing::typeInto(input, QStringLiteral("123456")));
    EXPECT_EQ(input->text(), QStringLiteral("1234"));
    // Refused keys are not reported as changes: six keys give six questions but four changes.
    EXPECT_EQ(changes, 4);
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[4].start, 4);
    EXPECT_EQ(asked[4].length, 0);
    EXPECT_EQ(asked[4].replacement, QStringLiteral("5"));

    QTest::keyClick(input->editor(), Qt::Key_Backspace);
    EXPECT_EQ(input->text(), QStringLiteral("123"));
    // The caret stood at 4, so a backspace asks about the one character before it, at 3, with
    // nothing to put in its place.
    EXPECT_EQ(asked.back().start, 3);
    EXPECT_EQ(asked.back().length, 1);
    EXPECT_EQ(asked.back().replacement, QString());

    // Text set by the code is not asked about.
    input->setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(input->text(), QStringLiteral("abcdefgh"));
    // Six typed keys and the backspace make 7; setText added none, and its 8 characters passed the
    // limit of 4.
    EXPECT_EQ(asked.size(), 7u);
}

TYPED_TEST(ShouldChangeTest, CaretAndSelectionNameTheEditedRange)
{
    auto *input = new TypeParam(QRectF(10, 100, 200, 60));
    this->screen->addSubview(input);
    ASSERT_TRUE(view_testing::tap(input) && input->isFirstResponder());
    // Seven UTF-16 units: a, two brackets and b at 0 to 3, the emoji at 4 and 5, c at 6. A start
    // of 99 is thus clamped to 7 with nothing left to select, and {4, 2} is exactly the emoji.
    input->setText(QStringLiteral("a]]b😀c"));
    // Clamped to the text; UTF-16 units (the emoji counts two).
    input->setSelectedRange({99, 3});
    EXPECT_EQ(input->selectedRange(), (TextRange{7, 0}));
    input->setSelectedRange({4, 2});
    EXPECT_EQ(input->selectedRange(), (TextRange{4, 2}));

    std::vector<TextRange> asked;
    input->setShouldChangeText([&](int start, int length, const QString &) {
        asked.push_back({start, length});
        return true;
    });
    // A backspace between two equal characters deletes the one before the caret.
    input->setSelectedRange({2, 0});
    QTest::keyClick(input->editor(), Qt::Key_Backspace);
    EXPECT_EQ(input->text(), QStringLiteral("a]b😀c"));
    ASSERT_EQ(asked.size(), 1u);
    // Removing either bracket gives the same text, so comparing the text before and after cannot
    // tell which one went. The range has to come from the caret: at 2, the character before it is
    // at 1.
    EXPECT_EQ(asked[0], (TextRange{1, 1}));
    EXPECT_EQ(input->selectedRange(), (TextRange{1, 0}));
    // Typing over a selection replaces exactly it.
    input->setSelectedRange({0, 2});
    QTest::keyClicks(input->editor(), QStringLiteral("b"));
    EXPECT_EQ(input->text(), QStringLiteral("bb😀c"));
    // The two selected characters "a]" give way to one "b", and it is asked as a single edit and
    // not as a deletion followed by an insertion.
    EXPECT_EQ(asked.back(), (TextRange{0, 2}));
    EXPECT_FALSE(input->hasMarkedText());
}

TEST_F(KeyboardTest, AHookThatRefusesMayPutInItsOwnTextAndCaret)
{
    auto *input = new TextView(QRectF(10, 100, 200, 60));
    screen->addSubview(input);
    ASSERT_TRUE(view_testing::tap(input) && input->isFirstResponder());
    input->setText(QStringLiteral("x[ab]y"));
    input->setShouldChangeText([&](int start, int length, const QString &replacement) {
        // Only the deletion of a single character is handled here; other edits pass unchanged.
        if (length != 1 || !replacement.isEmpty())
            return true;
        // Deletes the whole bracketed word instead.
        input->setText(QStringLiteral("xy"));
        // The backspace with the caret at 5 asks about the closing bracket at 4, so the caret goes
        // to 1, between x and y. The text has to be set first, because the range is clamped to it.
        input->setSelectedRange({start == 4 ? 1 : 0, 0});
        // Refusing drops the key's own deletion, which would otherwise be applied on top of the
        // text just put in.
        return false;
    });
    input->setSelectedRange({5, 0});
    QTest::keyClick(input->editor(), Qt::Key_Backspace);
    EXPECT_EQ(input->text(), QStringLiteral("xy"));
    // The widget inside has to show the same text as the input reports, so the refusal must not
    // have restored the old one.
    EXPECT_EQ(input->plainTextEdit()->toPlainText(), QStringLiteral("xy"));
    EXPECT_EQ(input->selectedRange(), (TextRange{1, 0}));
}

TEST_F(KeyboardTest, SecureFieldHidesTextAndFieldsSayWhatTheyAre)
{
    auto *field = new TextField(QRectF(10, 100, 200, 30));
    field->setPlaceholder(QStringLiteral("请输入密码"));
    field->setSecureTextEntry(true);
    screen->addSubview(field);
    // The editor draws dots in place of the characters.
    EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
    QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(field->lineEdit());
    // The query can return null, and the lines below use the result.
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->role(), QAccessible::EditableText);
    // The placeholder serves as the accessible name, so a screen reader can say what the field is
    // for while its text stays hidden.
    EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("请输入密码"));
}

TEST_F(KeyboardTest, APadDropsTypedKeysItLacks)
{
    using Type = TextField::KeyboardType;
    // Each key is judged on its own. For "1,0.5 $" the decimal pad drops the comma, the space and
    // the dollar sign and leaves "10.5"; the phone pad drops the space and the hyphen but keeps
    // plus, star and hash.
    const struct {
        Type type;
        QString typed, kept;
    } cases[] = {
        {Type::NumberPad, "a1.2", "12"},
        {Type::DecimalPad, "a1.2", "1.2"},
        {Type::DecimalPad, "1,0.5 $", "10.5"},
        {Type::PhonePad, "+86 138-0*#", "+861380*#"},
        {Type::Default, "a1.2", "a1.2"},
    };
    for (const auto &c : cases) {
        auto *field = new TextField(QRectF(10, 100, 200, 30));
        field->setKeyboardType(c.type);
        screen->addSubview(field);
        ASSERT_TRUE(view_testing::typeInto(field, c.typed));
        EXPECT_EQ(field->text(), c.kept) << c.typed.toStdString();
        // The next field goes in the same place, so the old one must not stay there.
        delete field;
    }
}

TEST_F(KeyboardTest, APadKeepsPastedTextAndItsEditingKeys)
{
    auto *field = new TextField(QRectF(10, 100, 200, 30));
    field->setKeyboardType(TextField::KeyboardType::NumberPad);
    screen->addSubview(field);
    int returns = 0;
    field->setShouldReturn([&] { return ++returns, true; });
    QGuiApplication::clipboard()->setText(QStringLiteral("a1"));
    ASSERT_TRUE(view_testing::typeInto(field, QStringLiteral("7")));
    QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    // The filter applies to typed keys: the pasted "a" stays although the number pad has no
    // letters.
    EXPECT_EQ(field->text(), QStringLiteral("7a1"));
    // Backspace leaves "7a", Left puts the caret between the two, and Delete removes the "a" after
    // it. All three keys get through although the pad has none of them.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(field->lineEdit(), Qt::Key_Left);
    QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(returns, 1);
}

// A field that refuses what its pad lacks: a paste or a key outside it changes nothing, is refused once,
// and ends the editing so that the keys typed on go nowhere.
TEST_F(KeyboardTest, APadThatRefusesKeepsItsTextAndSaysSoOnce)
{
    auto *field = new TextField(QRectF(10, 100, 200, 30));
    field->setKeyboardType(TextField::KeyboardType::NumberPad);
    screen->addSubview(field);
    int refusals = 0;
    // Setting this hook is what makes the field refuse. The previous test sets none, and there the
    // same paste goes in.
    field->setOutsidePadRefused([&] { ++refusals; });
    QGuiApplication::clipboard()->setText(QStringLiteral("a1"));
    ASSERT_TRUE(view_testing::typeInto(field, QStringLiteral("7")));
    QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    // The paste is refused as a whole: the "1" in it would be allowed but is not picked out.
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    // Waits because the refusal may be reported only after the key event is done.
    ASSERT_TRUE(testing_support::waitUntil([&] { return refusals == 1; }));
    EXPECT_FALSE(field->isFirstResponder());

    ASSERT_TRUE(view_testing::typeInto(field, QStringLiteral("1.5")));
    // The "1" is accepted and makes "71". The "." is refused and ends the editing, so the "5"
    // after it finds no field to go to.
    EXPECT_EQ(field->text(), QStringLiteral("71"));
    EXPECT_FALSE(field->isFirstResponder());
    ASSERT_TRUE(testing_support::waitUntil([&] { return refusals == 2; }));
    ASSERT_TRUE(view_testing::typeInto(field, QStringLiteral("2")));
    // The field can be edited again after a refusal, and an allowed key adds no further report.
    EXPECT_EQ(field->text(), QStringLiteral("712"));
    EXPECT_EQ(refusals, 2);
}
