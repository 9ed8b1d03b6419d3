#include "platform/views/Button.h"

#include "platform/views/Font.h"
#include "platform/views/Images.h"

#include <QFontMetricsF>
#include <QPainter>

Button::Button(const QRectF &frame, QWidget *parent) : Control(frame, parent)
{
    setFont(Font::system(15));
    m_titleColors.insert(State::Normal, Qt::white);
}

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
    updateGeometry();
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString Button::title(State state) const { return valueFor(m_titles, state); }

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

QSizeF Button::sizeThatFits(const QSizeF &) const
{
    const QImage picture = currentImage();
    const QFontMetricsF metrics(font());
    const QString text = currentTitle();
    const qreal textWidth = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    const qreal textHeight = text.isEmpty() ? 0 : metrics.height();
    return {std::ceil(picture.width() + textWidth), std::ceil(qMax<qreal>(picture.height(), textHeight))};
}

QString Button::accessibilityLabel() const
{
    const QString text = currentTitle();
    if (!text.isEmpty())
        return text;
    const QString pictureName = Images::nameOf(currentImage());
    return pictureName.isEmpty() ? Images::nameOf(backgroundImage(currentState())) : pictureName;
}

void Button::draw(QPainter &painter)
{
    const State state = currentState();
    const QRectF area = bounds();
    const QImage background = backgroundImage(state);
    if (!background.isNull())
        Images::draw(painter, area, background);

    const QImage picture = image(state);
    const QString text = title(state);
    const QFontMetricsF metrics(font());
    const QSizeF pictureSize = picture.isNull() ? QSizeF() : QSizeF(picture.size());
    const qreal room = qMax<qreal>(0, area.width() - pictureSize.width());
    const QString shownText = text.isEmpty() ? text : metrics.elidedText(text, Qt::ElideMiddle, room);
    const qreal textWidth = shownText.isEmpty() ? 0 : metrics.horizontalAdvance(shownText);
    qreal x = (area.width() - pictureSize.width() - textWidth) / 2;
    if (!picture.isNull()) {
        const QSizeF drawn = pictureSize.boundedTo(area.size());
        painter.drawImage(QRectF(QPointF(qMax<qreal>(0, x), (area.height() - drawn.height()) / 2), drawn), picture);
        x += pictureSize.width();
    }
    if (!shownText.isEmpty()) {
        painter.setFont(font());
        painter.setPen(titleColor(state));
        painter.drawText(QRectF(x, 0, textWidth + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter, shownText);
    }
}
