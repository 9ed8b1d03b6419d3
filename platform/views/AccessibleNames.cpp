#include "platform/views/AccessibleNames.h"

#include "platform/views/Button.h"
#include "platform/views/Control.h"
#include "platform/views/GestureRecognizer.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

#include <QStringList>

#include <functional>

namespace {

// The text a view shows by itself: a label's text, the words of a picture.
QString shownText(const View &view)
{
    if (const auto *label = qobject_cast<const Label *>(&view))
        return label->text().simplified();
    if (const auto *picture = qobject_cast<const ImageView *>(&view))
        return Images::wordsOf(picture->image());
    return {};
}

// The views on `view`, itself first, in drawing order, that show a text and
// that `counts`; hidden views, transparent ones and controls of their own are
// left out with what is on them.
void collectShowingText(const View &view, const std::function<bool(const View &)> &counts, QList<const View *> &found)
{
    if (view.isHidden() || view.alpha() <= 0 || AccessibleNames::isControl(view))
        return;
    if (!shownText(view).isEmpty() && counts(view))
        found << &view;
    for (const View *inside : view.subviews())
        collectShowingText(*inside, counts, found);
}

QRectF inWindow(const View &view) { return view.convertRect(view.bounds(), nullptr); }

// What the views drawn before `button` in its superview show where it lies:
// each view whose centre falls inside the button.
QList<const View *> coveredViews(const Button &button)
{
    const View *parent = button.superview();
    if (!parent)
        return {};
    const QRectF area = inWindow(button);
    const auto under = [&area](const View &view) { return area.contains(inWindow(view).center()); };
    QList<const View *> found;
    for (const View *sibling : parent->subviews()) {
        if (sibling == &button)
            break;
        collectShowingText(*sibling, under, found);
    }
    return found;
}

// The views whose texts make `control`'s composed name.
QList<const View *> composedFrom(const View &control)
{
    QList<const View *> found;
    for (const View *inside : control.subviews())
        collectShowingText(*inside, [](const View &) { return true; }, found);
    if (!found.isEmpty())
        return found;
    const auto *button = qobject_cast<const Button *>(&control);
    return button ? coveredViews(*button) : found;
}

// The nearest label that ends left of `field` on its line, among the views of `area`.
const Label *captionIn(const View &area, const View &field)
{
    const QRectF line = inWindow(field);
    const Label *nearest = nullptr;
    qreal nearestRight = 0;
    for (const Label *label : area.findChildren<Label *>()) {
        if (!label->isVisibleTo(&area) || label->text().trimmed().isEmpty())
            continue;
        const QRectF frame = inWindow(*label);
        const qreal middle = frame.center().y();
        if (middle < line.top() || middle > line.bottom() || frame.right() > line.left() + 1)
            continue;
        if (!nearest || frame.right() > nearestRight) {
            nearest = label;
            nearestRight = frame.right();
        }
    }
    return nearest;
}

}  // namespace

namespace AccessibleNames {

bool isControl(const View &view) { return view.accessibilityActivatable() || !view.gestureRecognizers().isEmpty(); }

QString composed(const View &control)
{
    QStringList texts;
    for (const View *shown : composedFrom(control))
        texts << shownText(*shown);
    return texts.join(QLatin1Char(' '));
}

bool readByAButtonOver(const View &view)
{
    if (shownText(view).isEmpty())
        return false;
    for (const View *branch = &view; const View *parent = branch->superview(); branch = parent) {
        bool over = false;
        for (const View *sibling : parent->subviews()) {
            over = over || sibling == branch;
            const auto *button = qobject_cast<const Button *>(sibling);
            if (over && button && button->accessibilityActivatable() && button->accessibleName().isEmpty()
                && button->accessibilityLabel().isEmpty() && composedFrom(*button).contains(&view))
                return true;
        }
    }
    return false;
}

QString caption(const View &field)
{
    // The field's own box and the bar or row that holds it.
    constexpr int kLevels = 3;
    const View *area = field.superview();
    for (int level = 0; area && level < kLevels; ++level, area = area->superview()) {
        if (const Label *found = captionIn(*area, field)) {
            QString text = found->text().trimmed();
            while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
                text.chop(1);
            return text.trimmed();
        }
    }
    return {};
}

}  // namespace AccessibleNames
