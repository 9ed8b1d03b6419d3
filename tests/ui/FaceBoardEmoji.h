#pragma once
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/TextView.h"
#include "ui/FaceBoard.h"

#include <QList>
#include <QString>

namespace face_board_testing {

// One emoji of the board: the text its button adds and the picture the button shows.
struct Emoji {
    QString token;
    QString picture;
};

// Every emoji of the board, in its order, each pressed into the emptied
// text view that the board writes in; the text view is left empty.
inline QList<Emoji> everyEmoji(FaceBoard &board, TextView &textView)
{
    QList<Emoji> emoji;
    for (int tag = 1; tag <= FaceBoard::emojiCount; ++tag) {
        auto *button = qobject_cast<Button *>(board.faceBoardView()->scrollView->viewWithTag(tag));
        if (!button)
            return {};
        textView.setText({});
        board.faceButton(button);
        emoji.append({textView.text(), Images::nameOf(button->image())});
    }
    textView.setText({});
    return emoji;
}

// The emoji's tokens, one after another.
inline QString tokensOf(const QList<Emoji> &emoji)
{
    QString text;
    for (const Emoji &e : emoji)
        text += e.token;
    return text;
}

// The names of the pictures drawn in place of the text's characters, in
// order; an empty name for a character drawn as itself.
inline QStringList picturesOf(const AttributedString &text)
{
    QStringList names;
    for (qsizetype i = 0; i < text.length(); ++i) {
        const std::optional<InlineObject> object = text.attributesAt(i).inlineObject;
        names << (object ? Images::nameOf(object->image) : QString());
    }
    return names;
}

// The emoji's pictures, one per emoji.
inline QStringList picturesOf(const QList<Emoji> &emoji)
{
    QStringList names;
    for (const Emoji &e : emoji)
        names << e.picture;
    return names;
}

}  // namespace face_board_testing
