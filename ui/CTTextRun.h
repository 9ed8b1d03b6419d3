#pragma once
#include "platform/views/AttributedString.h"
#include "ui/CTTextStyleModel.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

// Turns a marked-up rich text into what is shown. Five passes, in this
// order, rewrite the text in place: tags, URLs and anchors, e-mail
// addresses, phone numbers, then mentions, topics, keywords, clickable
// phrases and emoji. Each recognised piece gets its colour and a key
// attribute naming its kind and value; emoji names become places kept for
// their pictures. No construct spans a line break.
class CTTextRun {
public:
    // The emoji map is the one of CTTextEmojiUtil; the style a default one
    // until one is set (a null style is ignored).
    CTTextRun();

    const std::shared_ptr<CTTextStyleModel> &styleModel() const { return m_styleModel; }
    void setStyleModel(std::shared_ptr<CTTextStyleModel> styleModel);
    const QMap<QString, QString> &emojis() const { return m_emojis; }
    // The pieces that the tag, URL and e-mail passes of the last run found.
    const QList<TextRange> &regularResult() const { return m_regularResult; }

    void runsWithAttString(AttributedString &attString);
    // The room kept for the emoji `name`: the style font's ascender and
    // descender, and the icon width for "[l…" names, else the emoji width.
    InlineObject emojiPlace(const QString &name) const;

    static void runsTagWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                     const CTTextStyleModel &styleModel);
    static void runsURLWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                     const CTTextStyleModel &styleModel);
    static void runsEmailWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                       const CTTextStyleModel &styleModel);
    // Leaves out numbers that meet a piece in `regularResults`.
    static void runsPhoneWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                       const CTTextStyleModel &styleModel);
    // `regularResults` is neither read nor written.
    static void runsOtherWithAttString(AttributedString &attString, QList<TextRange> &regularResults,
                                       const CTTextStyleModel &styleModel, const QMap<QString, QString> &emojis,
                                       const CTTextRun &emojisDelegate);

private:
    std::shared_ptr<CTTextStyleModel> m_styleModel;
    QMap<QString, QString> m_emojis;
    QList<TextRange> m_regularResult;
};
