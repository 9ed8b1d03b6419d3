/*
 * Checks the two text functions behind the emoji keys, append and delete, without any view. Each
 * result holds the new text and the new caret, and both are compared together. Positions count
 * UTF-16 units, so an emoji outside the basic plane takes two.
 */
#include "ui/FaceTextEditing.h"

#include <gtest/gtest.h>

#include <QList>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// with FaceTextEdit; inside the unnamed namespace below it would not be used.
void PrintTo(const FaceTextEdit &edit, std::ostream *out)
{
    *out << '"' << edit.text.toStdString() << "\" caret " << edit.caret;
}

namespace {

const QString tokenA = QStringLiteral("[笑1]");  // key "001"

TEST(FaceTextEditingTest, AppendingPutsTheTokenAtTheEndWithTheCaretAfterIt)
{
    EXPECT_EQ(appendFaceToken(QStringLiteral("ab"), tokenA), (FaceTextEdit{"ab" + tokenA, 6}));
}

TEST(FaceTextEditingTest, DeletionTakesAWholeTokenOrAWholeCharacter)
{
    const QStringList tokens = FaceMap::faceMapCh().tokens;
    ASSERT_EQ(tokens.size(), 108);
    // The cases below are about a token the map really has; without it they would fail for another
    // reason.
    ASSERT_TRUE(tokens.contains(tokenA));
    struct Case {
        const char *name;
        QString text;
        int position;
        // Empty when there is nothing to delete at the position.
        std::optional<FaceTextEdit> expected;
    };
    const QString A = tokenA;
    const QString grin = QStringLiteral("\U0001F600");
    const QString thumbWithTone = QStringLiteral("\U0001F44D\U0001F3FD");
    const QString flag = QStringLiteral("\U0001F1E8\U0001F1F3");
    // Three pairs and two joiners, 3 * 2 + 2 = 8 units, so position 7 is the last unit of the
    // family.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The position is that of the unit to remove, not of the caret. In "ab" plus the token,
    // position 5 is the closing bracket; the token starts at 2, so it is cut from there and the
    // caret becomes 2.
    const QList<Case> cases = {
        {"token at the end", "ab" + A, 5, FaceTextEdit{"ab", 2}},
        {"bracketed text that is no token loses its bracket", "ab[Z]", 4, FaceTextEdit{"ab[Z", 4}},
        {"plain character after a token", "x" + A + "y", 5, FaceTextEdit{"x" + A, 5}},
        {"inside a token", "x" + A + "y", 2, FaceTextEdit{"xy", 1}},
        {"on the opening bracket", "x" + A + "y", 1, FaceTextEdit{"xy", 1}},
        {"after a token and a stray bracket", A + "]", 4, FaceTextEdit{A, 4}},
        {"plain text", "abc", 1, FaceTextEdit{"ac", 1}},
        {"bracket only after the position", "a[b", 0, FaceTextEdit{"[b", 0}},
        {"a pair before a token counts two units", grin + A, 5, FaceTextEdit{grin, 2}},
        {"the low half of a pair takes the pair", "a" + grin, 2, FaceTextEdit{"a", 1}},
        {"the high half of a pair takes the pair", "a" + grin + "b", 1, FaceTextEdit{"ab", 1}},
        {"a pair inside brackets that make no token", "[" + grin + "]x", 2, FaceTextEdit{"[]x", 1}},
        {"an emoji with its skin tone", "a" + thumbWithTone, 4, FaceTextEdit{"a", 1}},
        {"a flag", "x" + flag, 4, FaceTextEdit{"x", 1}},
        {"a joined family", family + "y", 7, FaceTextEdit{"y", 0}},
        {"a letter with its accent", QStringLiteral("cafe\u0301"), 4, FaceTextEdit{"caf", 3}},
        {"inside a non-token", "x[ab]y", 2, FaceTextEdit{"x[b]y", 2}},
        {"at the end of the text", "ab", 2, std::nullopt},
        {"before the text", "ab", -1, std::nullopt},
        {"empty text", "", 0, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backFaceWithLocation(c.text, c.position, tokens), c.expected) << c.name;
}

}  // namespace
