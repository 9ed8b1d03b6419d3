#pragma once
#include "betting/BetPickerPage.h"

// The special picker (page 2 of the betting panel): the red, green and blue
// groups and the triple, a colour picture and odds to two decimals each.
class TeShuImageView : public BetPickerPage {
    Q_OBJECT
public:
    explicit TeShuImageView(const QRectF &frame, QWidget *parent = nullptr);

    // Fills the page from the third play-kind entry of the room's odds.
    void sendTeShuPlayOdds(const QJsonValue &entry) { fillFromEntry(entry); }

    static constexpr int cellCount = 4;
    static const QString &tripleName();     // "豹子"
    static const QString &tripleCaption();  // "三个数字一致即为中奖"

    // Builds one cell per odds text (at most 4) with the pictures in order.
    void addContentView(const QStringList &pictures, const QStringList &titles);

protected:
    void showRules(const QStringList &names, const QStringList &odds) override;
    QString captionFor(const PlayModel &rule, bool tapped) const override;
};
