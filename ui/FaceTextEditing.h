#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// Editing chat text that holds emoji tokens ("[" name "]"): the whole
// token goes at once. Positions count UTF-16 units.
struct FaceTextEdit {
    QString text;
    qsizetype caret = 0;
    bool operator==(const FaceTextEdit &) const = default;
};

// The emoji map of the app's resources: key "001" to "108" -> token.
struct FaceMap {
    QVariantMap byKey;
    // Every token, in key order.
    QStringList tokens;

    static const FaceMap &faceMapCh();
};

// The text with `token` appended at its end, the caret after it.
FaceTextEdit appendFaceToken(const QString &text, const QString &token);

// Deletes the character at `position`, or the whole token among `tokens`
// that it belongs to; nothing when `position` lies outside the text.
std::optional<FaceTextEdit> backFaceWithLocation(const QString &text, qsizetype position, const QStringList &tokens);
