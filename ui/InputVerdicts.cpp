/*
 * Judges an edit or a send from plain values and returns an action for the caller to carry out.
 * Send carries the text and DeleteToken the place. No input is remembered between calls.
 */
#include "ui/InputVerdicts.h"

const QString &InputVerdict::blankToast()
{
    static const QString text = QStringLiteral("发送内容不能为空");
    return text;
}

const QString &InputVerdict::mutedToast()
{
    static const QString text = QStringLiteral("您已经被禁言");
    return text;
}

const QString &InputVerdict::tooLongText()
{
    static const QString text = QStringLiteral("字符个数不能大于120");
    return text;
}

namespace InputVerdicts {

bool isBlank(const QString &text)
{
    // Line breaks do not count as blank; an empty text does.
    for (const QChar c : text)
        if (c != QLatin1Char('\t') && c.category() != QChar::Separator_Space)
            return false;
    return true;
}

InputVerdict shouldChangeText(const QString &text, qsizetype rangeStart, qsizetype rangeLength,
                              const QString &replacement, bool hasMarkedText, bool isJinYan)
{
    using Action = InputVerdict::Action;
    if (replacement == QLatin1String("\n")) {
        // Here the mute is tested before blankness, so a muted member's blank input is left alone.
        if (isJinYan)
            return {Action::Muted, {}, 0};
        if (isBlank(text))
            return {Action::ClearBlank, {}, 0};
        return {Action::Send, text, 0};
    }
    if (rangeLength > replacement.size()) {
        // A single unit removed outside a composition may end a token, so its place is handed on.
        if (rangeLength == 1 && !hasMarkedText)
            return {Action::DeleteToken, {}, rangeStart};
        return {Action::Accept, {}, 0};
    }
    // Typing at 119 passes and makes 120 units; at 120 growth is refused, while an equal-length
    // replacement passes.
    if (rangeStart >= maxTypedLength && replacement.size() > rangeLength)
        return {Action::TooLong, {}, 0};
    return {Action::Accept, {}, 0};
}

QString textFieldDidChange(const QString &amount) { return amount.left(maxAmountLength); }

InputVerdict sendFaceEmojBtnClick(const QString &text, bool isJinYan)
{
    using Action = InputVerdict::Action;
    if (isBlank(text))
        return {Action::ClearBlank, {}, 0};
    if (isJinYan)
        return {Action::Muted, {}, 0};
    return {Action::Send, text, 0};
}

}  // namespace InputVerdicts
