/*
 * Checks what the views tell assistive technology through Qt's accessibility interfaces: whether a
 * view counts as showing, what name a button takes from texts under it, whether a control is
 * selected and which cells can be pressed. Each test builds its views in the key window, queries
 * their interfaces directly and deletes the views at the end, because that window is shared and
 * leftovers could cover or rename what a later test looks at.
 */
#include "platform/views/Button.h"
#include "platform/views/CollectionView.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"
#include "platform/views/Window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>

#include <functional>

namespace {

// Offered means neither invisible nor offscreen in the state Qt reports; either flag alone is
// enough to withhold a view.
bool offered(View *view)
{
    const QAccessible::State state = QAccessible::queryAccessibleInterface(view)->state();
    return !state.invisible && !state.offscreen;
}

}  // namespace

// A screen reader is offered what shows in front: not what is hidden,
// clipped out by a view it lies in or scrolled off, nor what a view of
// another branch that takes touches covers everywhere (a pop-up's backdrop).
TEST(AccessibilityOffered, OnlyWhatShowsInFrontIsOffered)
{
    // `set` changes the common layout built in the loop below, and `offered` is what the text's
    // state should then say. A case that touches nothing confirms that the layout itself offers
    // the text.
    struct Case {
        const char *name;
        std::function<void(Label *text, View *holder, ScrollView *list, View *cover)> set;
        bool offered;
    };
    const QList<Case> cases{
        {"as it is", [](Label *, View *, ScrollView *, View *) {}, true},
        {"hidden", [](Label *text, View *, ScrollView *, View *) { text->setHidden(true); }, false},
        {"in a transparent view", [](Label *, View *holder, ScrollView *, View *) { holder->setAlpha(0); }, false},
        {"outside the view it lies in",
         [](Label *text, View *, ScrollView *, View *) { text->setFrame(QRectF(210, 10, 80, 20)); }, false},
        {"half outside the view it lies in",
         [](Label *text, View *, ScrollView *, View *) { text->setFrame(QRectF(160, 10, 80, 20)); }, true},
        {"scrolled off its list",
         [](Label *text, View *, ScrollView *list, View *) {
             // Adding the text to the list moves it out of holder. At y 10 to 30 of the content,
             // an offset of 200 puts it 170 or more above the list's visible top.
             list->addSubview(text);
             list->setContentOffset(QPointF(0, 200));
         },
         false},
        {"on its list", [](Label *text, View *, ScrollView *list, View *) { list->addSubview(text); }, true},
        {"behind a backdrop", [](Label *, View *, ScrollView *, View *cover) { cover->setFrame(Window::key()->bounds()); }, false},
        {"behind a view that takes no touches",
         [](Label *, View *, ScrollView *, View *cover) {
             // Same frame as the backdrop case, so the touch setting alone makes the difference.
             cover->setFrame(Window::key()->bounds());
             cover->setUserInteractionEnabled(false);
         },
         true},
        {"over a view that takes touches",
         [](Label *, View *holder, ScrollView *, View *cover) {
             // The cover fills the window and takes touches but lies behind the text, whose holder
             // takes none. Stacking order has to decide here, not which view would receive the
             // touch.
             cover->setFrame(Window::key()->bounds());
             Window::key()->sendSubviewToBack(cover);
             holder->setUserInteractionEnabled(false);
         },
         true},
        {"behind a view over part of it",
         [](Label *, View *, ScrollView *, View *cover) { cover->setFrame(QRectF(0, 0, 40, 100)); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Window *window = Window::key();
        window->show();
        // The holder is 200 wide and the text spans x 10 to 90. Moved to 210 it lies wholly
        // outside; moved to 160 it still shows 40 of its 80. A cover 40 wide hides only x 10 to 40
        // of it.
        auto *holder = new View(QRectF(0, 0, 200, 100));
        window->addSubview(holder);
        auto *text = new Label(QRectF(10, 10, 80, 20));
        text->setText(QStringLiteral("余额"));
        holder->addSubview(text);
        auto *list = new ScrollView(QRectF(0, 120, 200, 100));
        list->setContentSize(QSizeF(200, 400));
        window->addSubview(list);
        // Starts far below the text, so it covers nothing until a case gives it another frame.
        auto *cover = new View(QRectF(0, 600, 10, 10));
        window->addSubview(cover);
        c.set(text, holder, list, cover);
        EXPECT_EQ(offered(text), c.offered);
        // The text isn't deleted by itself: it belongs to holder or, in the list cases, to list.
        delete holder;
        delete list;
        delete cover;
    }
}

// The texts a button laid over them reads as its name are read once, with
// it: they are not offered apart. A text beside it is.
TEST(AccessibilityOffered, TextsReadByAButtonOverThemAreNotOfferedApart)
{
    Window *window = Window::key();
    window->show();
    auto *holder = new View(QRectF(0, 0, 300, 200));
    window->addSubview(holder);
    const auto label = [](View *in, const QRectF &frame, const QString &text) {
        auto *line = new Label(frame);
        line->setText(text);
        in->addSubview(line);
        return line;
    };
    auto *cell = new View(QRectF(0, 0, 70, 64));
    holder->addSubview(cell);
    Label *rule = label(cell, QRectF(0, 15, 70, 12), QStringLiteral("大"));
    Label *odds = label(cell, QRectF(0, 37, 70, 12), QStringLiteral("1:2.0"));
    // Spans x 15 to 55 against the labels' 0 to 70, but its height of 64 takes in both lines.
    // Covering part of a line's width is therefore enough for the line to be read.
    auto *ruleButton = new Button(QRectF(15, 0, 40, 64));  // narrower than the lines it reads
    ruleButton->setAction([] {});
    holder->addSubview(ruleButton);
    // Starts at x 80, clear of the button's right edge at 55, so it stays a text of its own.
    Label *beside = label(holder, QRectF(80, 20, 60, 20), QStringLiteral("中奖和值"));

    // The lines are joined from top to bottom with a space between them.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ruleButton)->text(QAccessible::Name), QStringLiteral("大 1:2.0"));
    EXPECT_TRUE(offered(ruleButton));
    EXPECT_FALSE(offered(rule));
    EXPECT_FALSE(offered(odds));
    EXPECT_TRUE(offered(beside));
    delete holder;
}

// A control says whether it is selected, and tells of a change.
TEST(AccessibilityState, AControlSaysWhetherItIsSelected)
{
    Window *window = Window::key();
    window->show();
    auto *tab = new Button(QRectF(0, 0, 80, 40));
    tab->setTitle(QStringLiteral("首页"));
    window->addSubview(tab);
    // Fetched once and asked three times, so state() has to read the control's present value and
    // not one kept from the query.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(tab);
    EXPECT_FALSE(accessible->state().selected);
    tab->setSelected(true);
    EXPECT_TRUE(accessible->state().selected);
    tab->setSelected(false);
    EXPECT_FALSE(accessible->state().selected);
    delete tab;
}

namespace {

// Serves as both data source and delegate, and records each selection so that a press can be
// compared with a list of item indexes.
class PressedItems : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int numberOfItems(CollectionView &, int) override { return 6; }
    // Only the first three cells have a name.
    CollectionViewCell *cellForItem(CollectionView &collection, const IndexPath &indexPath) override
    {
        CollectionViewCell *cell = collection.dequeueReusableCell(QStringLiteral("item"));
        // The name is set for unnamed cells too, because a reused cell would otherwise keep its
        // former one. Item 2 becomes "第3张"; items 3 to 5 get an empty name.
        cell->setAccessibleName(indexPath.item() < 3 ? QStringLiteral("第%1张").arg(indexPath.item() + 1) : QString());
        return cell;
    }
    void didSelectItem(CollectionView &, const IndexPath &indexPath) override { selected.append(indexPath.item()); }
    QList<int> selected;
};

}  // namespace

// A named cell of a list offers the press that a tap on it makes: the list
// selects it. A cell with nothing to say offers none.
TEST(AccessibilityPress, ACellIsPressedAsATapOnItSelectsIt)
{
    Window *window = Window::key();
    window->show();
    // Declared before the grid and outliving it, as the grid is given pointers to it.
    PressedItems items;
    auto *grid = new CollectionView(QRectF(0, 0, 300, 300));
    grid->registerCell(QStringLiteral("item"), [] { return new CollectionViewCell(QStringLiteral("item")); });
    grid->setItemSize(QSizeF(90, 90));
    grid->setDataSource(&items);
    grid->setDelegate(&items);
    window->addSubview(grid);
    // Lays the grid out now, so that the cells asked for below exist without waiting for the event
    // loop.
    grid->layoutIfNeeded();
    CollectionViewCell *third = grid->cellForItem(IndexPath{0, 2});
    ASSERT_NE(third, nullptr);
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(third)->actionInterface();
    ASSERT_TRUE(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Holds item 2 exactly once: the press selects at once and doesn't repeat.
    EXPECT_EQ(items.selected, QList<int>{2});
    CollectionViewCell *fifth = grid->cellForItem(IndexPath{0, 4});
    ASSERT_NE(fifth, nullptr);
    // The unnamed cell still has an action interface; only the press action is absent from its
    // names.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(fifth)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    delete grid;
}
