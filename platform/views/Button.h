#pragma once
#include "platform/views/View.h"

#include <QHash>
#include <QImage>
#include <functional>

// A tappable control with a title, title colour, image and background image
// for each state. A state without its own value shows the Normal one. The
// title's font is the widget's font (setFont; the system font of 15 points
// at first); image and title sit side by side, centred. The tap fires on a
// release inside the button. For accessibility a button is named by its
// title, else by the name of its picture (Images::named).
class Button : public View {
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

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }

    // Adds a handler run on every tap; `tapped` is emitted first.
    void onTap(std::function<void()> handler);
    QSizeF sizeThatFits(const QSizeF &size) const override;

    QAccessible::Role accessibilityRole() const override { return QAccessible::Button; }
    QString accessibilityLabel() const override;
    bool accessibilityActivatable() const override { return true; }
    void accessibilityActivate() override { emit tapped(); }

signals:
    void tapped();

protected:
    void draw(QPainter &painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    template <typename T>
    T valueFor(const QHash<State, T> &values, State state) const;
    void setHighlighted(bool highlighted);

    QHash<State, QString> m_titles;
    QHash<State, QColor> m_titleColors;
    QHash<State, QImage> m_images;
    QHash<State, QImage> m_backgroundImages;
    bool m_selected = false;
    bool m_highlighted = false;
};
