#pragma once
#include "betting/BetPickerPage.h"

class ScrollView;

// The guess-the-sum picker (page 1 of the betting panel): up to 28 cells of
// name and odds in a scroll view that pages by two rows.
class ShuZiImageView : public BetPickerPage {
    Q_OBJECT
public:
    explicit ShuZiImageView(const QRectF &frame, QWidget *parent = nullptr);

    // Fills the page from the second play-kind entry of the room's odds.
    void sendShuZiPlayOdds(const QJsonValue &entry) { fillFromEntry(entry); }
    ScrollView *contentScrollView() const { return m_contentScrollView; }

    static constexpr int cellCount = 28;

    // Builds one cell per name (at most 28) in `container`.
    void addTouZhuContentView(View *container, const QStringList &topArray, const QStringList &bottomArray);

protected:
    void showRules(const QStringList &names, const QStringList &odds) override;

private:
    ScrollView *m_contentScrollView;
};
