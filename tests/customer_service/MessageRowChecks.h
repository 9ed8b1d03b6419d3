#pragma once
#include <gtest/gtest.h>

class MessageCell;
class QWidget;

// Whether `view` shows more than one colour: it drew something.
bool drawsSomething(QWidget &view);

// Whether the cell's avatar and bubble lie on the row's side (the member's own
// rows on the right), the bubble next to the avatar and inside the row, and
// the bubble draws something.
::testing::AssertionResult drawnOnItsSide(MessageCell &cell);
