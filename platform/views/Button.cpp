/*
 * Looks up a title, colour and images for the control's current state and paints them as
 * background, picture and one-line title. Measuring, naming and painting share the same state
 * lookup, so they agree on what is shown. Placement needs the fitted width of the title, so the
 * text is shrunk and cut first and the rectangles follow from it. Setters store a value and ask
 * for a repaint; those for titles also announce a new geometry and accessible name.
 */
#include "platform/views/Button.h"

#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/TextFitting.h"
#include "platform/views/TextLayout.h"

#include <QPainter>

#include <cmath>

Button::Button(const QRectF &frame, QWidget *parent) : Control(frame, parent)
{
    setFont(Font::system(15));
    // Gives Normal a colour from the start, so titleColor has one to fall back on for states left
    // unset.
    m_titleColors.insert(State::Normal, Qt::white);
}

Button::~Button() = default;

// An entry stored for the state wins even when it is empty: a null image set for Selected hides
// the Normal one. With no entry for Normal either, QHash::value gives a default-constructed T,
// such as a null image.
template <typename T>
T Button::valueFor(const QHash<State, T> &values, State state) const
{
    auto found = values.constFind(state);
    if (found != values.constEnd())
        return *found;
    return values.value(State::Normal);
}

void Button::setTitle(const QString &title, State state)
{
    m_titles.insert(state, title);
    titleChanged();
}

QString Button::title(State state) const { return valueFor(m_titles, state); }

void Button::setAttributedTitle(const AttributedString &title, State state)
{
    m_attributedTitles.insert(state, title);
    titleChanged();
}

AttributedString Button::attributedTitle(State state) const { return valueFor(m_attributedTitles, state); }

void Button::titleChanged()
{
    updateGeometry();
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Button::setTitleColor(const QColor &color, State state)
{
    m_titleColors.insert(state, color);
    update();
}

QColor Button::titleColor(State state) const { return valueFor(m_titleColors, state); }

void Button::setImage(const QImage &image, State state)
{
    m_images.insert(state, image);
    update();
}

QImage Button::image(State state) const { return valueFor(m_images, state); }

void Button::setBackgroundImage(const QImage &image, State state)
{
    m_backgroundImages.insert(state, image);
    update();
}

QImage Button::backgroundImage(State state) const { return valueFor(m_backgroundImages, state); }

void Button::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSize = adjusts;
    update();
}

void Button::setMinimumScaleFactor(qreal factor)
{
    m_minimumScaleFactor = factor;
    update();
}

// The order of the tests ranks the flags: a button both highlighted and selected shows
// Highlighted, and a disabled one shows Disabled whatever else is set.
Button::State Button::currentState() const
{
    if (!isEnabled())
        return State::Disabled;
    if (isHighlighted())
        return State::Highlighted;
    if (isSelected())
        return State::Selected;
    return State::Normal;
}

AttributedString Button::shownTitle(State state) const
{
    // The lookup falls back to Normal by itself, so an attributed Normal title is taken before a
    // plain title of another state.
    const AttributedString attributed = attributedTitle(state);
    return attributed.length() > 0 ? attributed : AttributedString(title(state));
}

TextLayout Button::titleLayout(const AttributedString &title, State state, qreal scale) const
{
    TextLayout::Options options;
    options.font = font();
    options.color = titleColor(state);
    options.wrap = TextLayout::Wrap::None;
    options.maximumLines = 1;
    options.fontScale = scale;
    return TextLayout(title, options);
}

QSizeF Button::sizeThatFits(const QSizeF &) const
{
    const QImage picture = currentImage();
    const AttributedString text = shownTitle(currentState());
    qreal textWidth = 0;
    qreal textHeight = 0;
    if (text.length() > 0) {
        const TextLayout layout = titleLayout(text, currentState(), 1);
        textWidth = layout.usedWidth();
        textHeight = layout.height();
    }
    return {std::ceil(picture.width() + textWidth), std::ceil(qMax<qreal>(picture.height(), textHeight))};
}

QString Button::accessibilityLabel() const
{
    const QString text = shownTitle(currentState()).string();
    if (!text.isEmpty())
        return text;
    const QString pictureWords = Images::wordsOf(currentImage());
    return pictureWords.isEmpty() ? Images::wordsOf(backgroundImage(currentState())) : pictureWords;
}

TextLayout Button::fittedTitle(State state, qreal room) const
{
    const AttributedString text = shownTitle(state);
    const qreal scale = !m_adjustsFontSize || text.length() == 0
        ? 1
        : TextFitting::shrinkScale(m_minimumScaleFactor, [&](qreal scale) {
              return titleLayout(text, state, scale).usedWidth() <= room;
          });
    // Cutting has to measure with the font and scale used for drawing, or the shortened text could
    // miss the room.
    TextLayout::Options cutOptions;
    cutOptions.font = font();
    cutOptions.fontScale = scale;
    return titleLayout(TextFitting::elided(text, room, Qt::ElideMiddle, cutOptions), state, scale);
}

// In an area 100 wide, a 20 wide image leaves the title a room of 80; if its text takes 40, x
// starts at 20, the image spans 20 to 40 and the title 40 to 80. An image wider than the area
// leaves no room and is held at the left edge.
Button::Placement Button::standardPlacement(const QRectF &area) const
{
    const State state = currentState();
    const QImage picture = image(state);
    const QSizeF pictureSize = picture.isNull() ? QSizeF() : QSizeF(picture.size());
    const qreal room = qMax<qreal>(0, area.width() - pictureSize.width());
    const TextLayout shown = fittedTitle(state, room);
    const qreal textWidth = shownTitle(state).length() == 0 ? 0 : shown.usedWidth();
    qreal x = area.left() + (area.width() - pictureSize.width() - textWidth) / 2;
    Placement placement;
    placement.titleRoom = room;
    if (!picture.isNull()) {
        const QSizeF drawn = pictureSize.boundedTo(area.size());
        placement.image = QRectF(QPointF(qMax<qreal>(area.left(), x), area.top() + (area.height() - drawn.height()) / 2), drawn);
        x += pictureSize.width();
    }
    placement.title = QRectF(x, area.top(), textWidth, area.height());
    return placement;
}

QRectF Button::placeImage(const QRectF &contentRect) const { return standardPlacement(contentRect).image; }

QRectF Button::placeTitle(const QRectF &contentRect) const { return standardPlacement(contentRect).title; }

void Button::draw(QPainter &painter)
{
    const State state = currentState();
    const QRectF area = bounds();
    const QImage background = backgroundImage(state);
    if (!background.isNull())
        Images::draw(painter, area, background);

    // Kept to compare with placeTitle below. The standard title rectangle is only as wide as the
    // text already fitted, so the title is fitted again to titleRoom, which repeats the measured
    // result.
    const Placement standard = standardPlacement(area);
    const QImage picture = image(state);
    if (!picture.isNull())
        painter.drawImage(placeImage(area), picture);
    if (shownTitle(state).length() == 0)
        return;
    const QRectF titleRect = placeTitle(area);
    // A title moved by a subclass is cut to its own rectangle.
    const TextLayout shown = fittedTitle(state, titleRect == standard.title ? standard.titleRoom : titleRect.width());
    shown.draw(painter, QPointF(titleRect.left(), titleRect.top() + (titleRect.height() - shown.height()) / 2));
}
