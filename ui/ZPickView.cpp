/*
 * Runs a modal row picker from one shared view: each showing builds a new panel and wheel, the
 * wheel asks this object for its rows, and the chosen text goes to the stored block. The rows must
 * be set before showing, because the wheel is loaded once during it. The panel pointer doubles as
 * the shown flag and stays set until the closing animation has ended, so a new showing is ignored
 * up to then. Choosing and cancelling share one closing step.
 */
#include "ui/ZPickView.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"

namespace {

constexpr double kPickSeconds = 0.3;
constexpr qreal kPickPanelHeight = 204;
// Leaves 44 above the wheel for the button and 204 - 44 = 160 for the wheel itself.
constexpr qreal kPickWheelTop = 44;
constexpr qreal kPickRowHeight = 46;
constexpr qreal kPickRowFontSize = 15;

QRectF panelFrame(qreal top) { return QRectF(0, top, Screen::width(), kPickPanelHeight); }

}  // namespace

ZPickView::ZPickView() : View(Screen::bounds()) {}

ZPickView *ZPickView::sharedZPick()
{
    // The QPointer turns null if the view is destroyed, so the next call makes a new one instead
    // of returning a dangling pointer.
    static QPointer<ZPickView> instance;
    if (!instance)
        instance = new ZPickView;
    return instance;
}

void ZPickView::showZPickWith(View *view, SelectBlock select, const QString &doneTitle)
{
    if (m_view1)
        return;
    m_selectbl = std::move(select);
    if (view)
        for (View *subview : view->subviews())
            if (auto *field = qobject_cast<TextField *>(subview))
                field->resignFirstResponder();
    m_tap = new TapGesture([this](GestureRecognizer &) { quxiao(); });
    addGestureRecognizer(m_tap);

    m_view1 = new View(panelFrame(Screen::height()));
    m_view1->setBackgroundColor(Color::rgb(232, 232, 233));
    m_pickview = new PickerView(QRectF(0, kPickWheelTop, Screen::width(), kPickPanelHeight - kPickWheelTop));
    m_pickview->setBackgroundColor(Color::white());
    m_view1->addSubview(m_pickview);
    // m_rowint may still hold the last showing's row; wanchengAction resets it to 0 as long as
    // this flag stays false.
    m_pick = false;

    setFrame(Screen::bounds());
    setBackgroundColor(Color::rgb(0, 0, 0, 0));
    Window *window = Window::key();
    window->addSubview(this);
    // The panel is a sibling above the dimmed view, not its child, so it lies outside the view
    // that carries the closing tap.
    window->addSubview(m_view1);

    auto *confirm = new Button(QRectF(Screen::width() - 12 - 60, 12, 60, 20));
    confirm->setTitle(doneTitle);
    confirm->setTitleColor(Color::rgb(0, 122, 255));
    confirm->setTitleColor(Color::rgb(0, 122, 255, 0.3), Button::State::Highlighted);
    confirm->setAction([this] { wanchengAction(); });
    m_view1->addSubview(confirm);

    m_pickview->setDataSource(this);
    m_pickview->setDelegate(this);
    m_pickview->reloadAllComponents();
    m_pickview->selectRow(0, 0, false);

    const QPointer<View> panel = m_view1;
    Animation::animate(this, kPickSeconds, [this, panel] {
        setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
        // On a screen 667 high the panel's top moves from 667, just out of sight, to 463.
        panel->setFrame(panelFrame(Screen::height() - kPickPanelHeight));
    });
}

void ZPickView::wanchengAction()
{
    if (!m_view1 || m_closing)
        return;
    if (!m_pick)
        m_rowint = 0;
    // The text is read from the row's label, not from the list; without such a label the block
    // gets an empty text.
    const auto *label = qobject_cast<const Label *>(m_pickview->viewForRow(m_rowint, 0));
    const QString text = label ? label->text() : QString();
    // The block runs before closing starts, so isShown() is still true inside it and a
    // showZPickWith call from there does nothing.
    if (m_selectbl)
        m_selectbl(text);
    close();
}

void ZPickView::quxiao()
{
    if (m_view1 && !m_closing)
        close();
}

void ZPickView::close()
{
    m_closing = true;
    const QPointer<View> panel = m_view1;
    Animation::animate(
        this, kPickSeconds,
        [this, panel] {
            setBackgroundColor(Color::rgb(0, 0, 0, 0));
            panel->setFrame(panelFrame(Screen::height()));
        },
        [this, panel](bool) {
            // Each showing adds its own tap, so this one has to go or the shared view would
            // collect them.
            removeGestureRecognizer(m_tap);
            m_tap = nullptr;
            removeFromSuperview();
            if (panel) {
                panel->removeFromSuperview();
                panel->deleteLater();
            }
            m_view1 = nullptr;
            m_pickview = nullptr;
            m_closing = false;
        });
}

int ZPickView::numberOfRows(PickerView &, int) { return int(m_pickdataArr.size()); }

qreal ZPickView::widthForComponent(PickerView &, int) { return Screen::width() / 3; }

qreal ZPickView::rowHeightForComponent(PickerView &, int) { return kPickRowHeight; }

View *ZPickView::viewForRow(PickerView &, int row, int, View *reusing)
{
    auto *label = qobject_cast<Label *>(reusing);
    if (!label) {
        label = new Label(QRectF(0, 0, Screen::width() / 3, kPickRowHeight));
        label->setTextAlignment(Qt::AlignHCenter);
        label->setBackgroundColor(Color::clear());
    }
    // A reused label still carries another row's text; value() gives an empty text for a row
    // outside the list.
    label->setText(m_pickdataArr.value(row));
    PickerView::shrinkTextToFit(label, kPickRowFontSize);
    return label;
}

void ZPickView::didSelectRow(PickerView &, int row, int)
{
    m_pick = true;
    m_rowint = row;
}
