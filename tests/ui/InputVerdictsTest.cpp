/*
 * Feeds edits of a message box, presses of the emoji board's send button and a short text field to
 * InputVerdicts and checks what it decides. A verdict carries an action, the text to send and a
 * location. The two ways of sending differ in order: the text view looks at mute before blank, the
 * emoji board at blank before mute.
 */
#include "ui/InputVerdicts.h"

#include <gtest/gtest.h>

TEST(InputVerdictsTest, TextViewChanges)
{
    using Action = InputVerdict::Action;
    const QString full(120, QLatin1Char('a'));
    const QString paste(300, QLatin1Char('b'));
    // One proposed edit: the text before it, the range to replace, the replacement, and the
    // expected verdict. `sent` stays empty unless the action is Send.
    struct Case {
        const char *what;
        QString text;
        qsizetype start, length;
        QString replacement;
        bool marked, muted;
        Action action;
        QString sent;
    } cases[] = {
        {"a character at the end of 120 is refused", full, 120, 0, QStringLiteral("x"), false, false, Action::TooLong, {}},
        {"a character at 10 of a longer text is let through", paste, 10, 0, QStringLiteral("x"), false, false, Action::Accept, {}},
        {"a paste of 300 at 0 is let through", {}, 0, 0, paste, false, false, Action::Accept, {}},
        {"a replacement at 130 of equal length is let through", paste, 130, 1, QStringLiteral("y"), false, false, Action::Accept, {}},
        {"Send on a long text sends it whole", paste, 300, 0, QStringLiteral("\n"), false, false, Action::Send, paste},
        {"Send on spaces clears", QStringLiteral("   "), 3, 0, QStringLiteral("\n"), false, false, Action::ClearBlank, {}},
        {"Send on tabs and ideographic spaces clears", QStringLiteral("\t\u3000 "), 3, 0, QStringLiteral("\n"), false, false, Action::ClearBlank, {}},
        {"Send keeps the spaces around a word", QStringLiteral(" 你好 "), 4, 0, QStringLiteral("\n"), false, false, Action::Send, QStringLiteral(" 你好 ")},
        {"Send while muted, even blank", QStringLiteral("  "), 2, 0, QStringLiteral("\n"), false, true, Action::Muted, {}},
        {"Send while muted", QStringLiteral("hi"), 2, 0, QStringLiteral("\n"), false, true, Action::Muted, {}},
        {"one backspace deletes a token", QStringLiteral("ab[微笑]"), 5, 1, {}, false, false, Action::DeleteToken, {}},
        {"a backspace while composing", QStringLiteral("ab"), 1, 1, {}, true, false, Action::Accept, {}},
        {"a selection is deleted by the view", QStringLiteral("abcd"), 1, 2, {}, false, false, Action::Accept, {}},
    };
    // The length of the result alone does not decide: 120 characters plus one at the end is
    // refused, while 300 plus one at position 10 is accepted. A newline as the replacement stands
    // for Send and is not part of the text sent.
    for (const Case &c : cases) {
        const InputVerdict verdict = InputVerdicts::shouldChangeText(c.text, c.start, c.length, c.replacement, c.marked, c.muted);
        EXPECT_EQ(verdict.action, c.action) << c.what;
        EXPECT_EQ(verdict.text, c.sent) << c.what;
    }
    // In "ab[微笑]" the closing bracket has index 5, and the location is that index, not 2, where
    // the token opens.
    EXPECT_EQ(InputVerdicts::shouldChangeText(QStringLiteral("ab[微笑]"), 5, 1, {}, false, false).location, 5);
    EXPECT_EQ(InputVerdicts::textFieldDidChange(QStringLiteral("123456789")), QStringLiteral("12345678"));
}

TEST(InputVerdictsTest, EmojiBoardSendTestsBlankBeforeMute)
{
    using Action = InputVerdict::Action;
    // Empty and muted gives ClearBlank here, where the text view answers Muted for a blank text.
    EXPECT_EQ(InputVerdicts::sendFaceEmojBtnClick({}, true).action, Action::ClearBlank);
    EXPECT_EQ(InputVerdicts::sendFaceEmojBtnClick(QStringLiteral(" \t"), false).action, Action::ClearBlank);
    EXPECT_EQ(InputVerdicts::sendFaceEmojBtnClick(QStringLiteral("hi"), true).action, Action::Muted);
    const InputVerdict send = InputVerdicts::sendFaceEmojBtnClick(QStringLiteral(" hi"), false);
    EXPECT_EQ(send.action, Action::Send);
    // The blank test does not trim what is sent: the leading space stays.
    EXPECT_EQ(send.text, QStringLiteral(" hi"));
}
