#pragma once
#include "platform/views/GestureRecognizer.h"

// A quick stroke in one direction: recognised (state Ended) as soon as the
// touch has gone 50 points that way within half a second of going down,
// heading no more than 30 degrees off it. Slower, shorter, or heading
// elsewhere once it has moved 10 points, it fails.
class SwipeGesture : public GestureRecognizer {
    Q_OBJECT
public:
    enum class Direction { Right, Left, Up, Down };

    explicit SwipeGesture(Action action = {});
    bool isDiscrete() const override { return true; }

    // Right at first.
    Direction direction() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }

protected:
    void touchBegan(const Touch &touch) override;
    void touchMoved(const Touch &touch) override;
    void touchEnded(const Touch &touch) override;

private:
    void follow(const Touch &touch);

    Direction m_direction = Direction::Right;
    Touch m_start;
};
