#pragma once
#include "betting/BetPickerPage.h"

// The big/small/odd/even picker (page 0 of the betting panel): ten cells of
// name and odds, made at once with placeholder texts.
class DanShuangImageView : public BetPickerPage {
    Q_OBJECT
public:
    explicit DanShuangImageView(const QRectF &frame, QWidget *parent = nullptr);

    // Fills the page from the first play-kind entry of the room's odds.
    void sendPlayOdds(const QJsonValue &entry) { fillFromEntry(entry); }
    void cellBtnClick(Button *button) override;

    // The room's current issue; the page shows nothing of it.
    void setIssueStr(const QString &issue) { m_issueStr = issue; }
    const QString &issueStr() const { return m_issueStr; }
    int tagBut() const { return m_tagBut; }
    const std::optional<PlayModel> &dsModel() const { return currentRule(); }
    const QList<Label *> &topArr() const { return m_topArr; }
    const QList<Label *> &bottomArr() const { return m_bottomArr; }

    static constexpr int cellCount = 10;

    // Builds the ten cells in `container` with the names and odds texts given.
    void addTouZhuContentView(View *container, const QStringList &topArray, const QStringList &bottomArray);

protected:
    void showRules(const QStringList &names, const QStringList &odds) override;

private:
    QList<Label *> m_topArr;
    QList<Label *> m_bottomArr;
    int m_tagBut = 0;
    QString m_issueStr;
};
