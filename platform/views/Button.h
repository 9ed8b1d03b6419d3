#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/Control.h"

#include <QHash>
#include <QImage>

class TextLayout;

// A tappable control with a title, title colour, image and background image
// for each state. A state without its own value shows the Normal one. The
// title's font is the widget's font (setFont; the system font of 15 points
// at first); image and title sit side by side, centred. An attributed title
// wins over the plain one of its state; its characters without a colour or
// font of their own take the title colour and the widget's font. With
// adjustsFontSizeToFitWidth and a minimumScaleFactor between 0 and 1 a title
// too wide for the button is drawn smaller, down to that share of its size;
// what still does not fit loses its middle. The tap is the control's
// TouchUpInside action (setAction). For accessibility a button is named by
// its title, else by the words its picture shows (Images::wordsOf).
class Button : public Control {
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Disabled, Selected };

    explicit Button(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~Button() override;

    void setTitle(const QString &title, State state = State::Normal);
    QString title(State state = State::Normal) const;
    void setAttributedTitle(const AttributedString &title, State state = State::Normal);
    AttributedString attributedTitle(State state = State::Normal) const;
    void setTitleColor(const QColor &color, State state = State::Normal);
    QColor titleColor(State state = State::Normal) const;
    void setImage(const QImage &image, State state = State::Normal);
    QImage image(State state = State::Normal) const;
    void setBackgroundImage(const QImage &image, State state = State::Normal);
    QImage backgroundImage(State state = State::Normal) const;
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    qreal minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(qreal factor);

    // What the button shows now.
    State currentState() const;
    QString currentTitle() const { return title(currentState()); }
    QImage currentImage() const { return image(currentState()); }

    QSizeF sizeThatFits(const QSizeF &size) const override;

    QAccessible::Role accessibilityRole() const override { return QAccessible::Button; }
    QString accessibilityLabel() const override;

protected:
    void draw(QPainter &painter) override;
    // Where the image and the title are drawn in `contentRect` (the bounds):
    // by default side by side, centred. Subclasses may place them elsewhere.
    virtual QRectF placeImage(const QRectF &contentRect) const;
    virtual QRectF placeTitle(const QRectF &contentRect) const;

private:
    struct Placement {
        QRectF image;
        QRectF title;
        qreal titleRoom = 0;  // the width the title may take before it is cut
    };
    Placement standardPlacement(const QRectF &area) const;
    // The title of `state`, shrunk and cut to `room` as the button allows.
    TextLayout fittedTitle(State state, qreal room) const;
    template <typename T>
    T valueFor(const QHash<State, T> &values, State state) const;
    // The title of `state` as drawn: the attributed one, else the plain one.
    AttributedString shownTitle(State state) const;
    // `title` on one line at `scale` of its fonts.
    TextLayout titleLayout(const AttributedString &title, State state, qreal scale) const;
    void titleChanged();

    QHash<State, QString> m_titles;
    QHash<State, AttributedString> m_attributedTitles;
    QHash<State, QColor> m_titleColors;
    QHash<State, QImage> m_images;
    QHash<State, QImage> m_backgroundImages;
    bool m_adjustsFontSize = false;
    qreal m_minimumScaleFactor = 0;
};
