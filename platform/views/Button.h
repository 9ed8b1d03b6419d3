#pragma once
#include "platform/views/Control.h"

#include <QHash>
#include <QImage>

// A tappable control with a title, title colour, image and background image
// for each state. A state without its own value shows the Normal one. The
// title's font is the widget's font (setFont; the system font of 15 points
// at first); image and title sit side by side, centred. The tap is the
// control's TouchUpInside action (setAction). For accessibility a button is
// named by its title, else by the name of its picture (Images::named).
class Button : public Control {
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Disabled, Selected };

    explicit Button(const QRectF &frame = {}, QWidget *parent = nullptr);

    void setTitle(const QString &title, State state = State::Normal);
    QString title(State state = State::Normal) const;
    void setTitleColor(const QColor &color, State state = State::Normal);
    QColor titleColor(State state = State::Normal) const;
    void setImage(const QImage &image, State state = State::Normal);
    QImage image(State state = State::Normal) const;
    void setBackgroundImage(const QImage &image, State state = State::Normal);
    QImage backgroundImage(State state = State::Normal) const;

    // What the button shows now.
    State currentState() const;
    QString currentTitle() const { return title(currentState()); }
    QImage currentImage() const { return image(currentState()); }

    QSizeF sizeThatFits(const QSizeF &size) const override;

    QAccessible::Role accessibilityRole() const override { return QAccessible::Button; }
    QString accessibilityLabel() const override;

protected:
    void draw(QPainter &painter) override;

private:
    template <typename T>
    T valueFor(const QHash<State, T> &values, State state) const;

    QHash<State, QString> m_titles;
    QHash<State, QColor> m_titleColors;
    QHash<State, QImage> m_images;
    QHash<State, QImage> m_backgroundImages;
};
