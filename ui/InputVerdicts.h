#pragma once
#include <QString>

// What the room's text input does with a change or a send, decided without
// a screen. Positions and lengths count UTF-16 units.
struct InputVerdict {
    enum class Action {
        Accept,       // let the change through
        Refuse,       // refuse it, nothing else
        Send,         // send `text` (as typed)
        ClearBlank,   // clear the input; toast "发送内容不能为空"
        Muted,        // put the input away; toast "您已经被禁言"; the text stays
        TooLong,      // refuse; pop-up "提示" / "字符个数不能大于120"
        DeleteToken,  // refuse; delete the emoji token before `location` instead
    };
    Action action = Action::Accept;
    QString text;
    qsizetype location = 0;

    static const QString &blankToast();  // "发送内容不能为空"
    static const QString &mutedToast();  // "您已经被禁言"
    static const QString &tooLongText(); // "字符个数不能大于120"
};

namespace InputVerdicts {

constexpr qsizetype maxTypedLength = 120;

// The text view's change of `rangeLength` units at `rangeStart` of `text`
// into `replacement`; the Send key is a replacement of one newline.
InputVerdict shouldChangeText(const QString &text, qsizetype rangeStart, qsizetype rangeLength,
                              const QString &replacement, bool hasMarkedText, bool isJinYan);
// The emoji board's send button: the blank test comes before the mute.
InputVerdict sendFaceEmojBtnClick(const QString &text, bool isJinYan);
// The bet amount field keeps its first 8 characters.
QString textFieldDidChange(const QString &amount);
constexpr qsizetype maxAmountLength = 8;
// Blank: nothing left once spaces and tabs are trimmed from both ends.
bool isBlank(const QString &text);

}  // namespace InputVerdicts
