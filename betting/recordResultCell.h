/*
 * Declares the table row for one bet record. The owner of the table creates it, then hands it a
 * ResultModel through setValueWithModel, which refills the labels and the two kept values; the
 * accessors let others read what is shown.
 */
#pragma once
#include "betting/RecordRowContent.h"
#include "betting/ResultModel.h"
#include "platform/views/TableViewCell.h"

class ImageView;
class Label;

// One bet record in the list of bet records, drawn from its record alone:
// a reused row shows nothing of the record it showed before.
class recordResultCell : public TableViewCell {
    Q_OBJECT
public:
    // Must hold the lines that layoutSubviews stacks: they end at 167 and the box at 175, which
    // leaves 5 below it. A change to the line height needs a change here.
    static constexpr qreal rowHeight = 180;

    explicit recordResultCell(QWidget *parent = nullptr);

    void setValueWithModel(const ResultModel &model);

    ImageView *diimage() const { return m_diimage; }
    Label *qishuLab() const { return m_qishuLab; }
    Label *leixingLab() const { return m_leixingLab; }
    Label *touzhuLAB() const { return m_touzhuLAB; }
    Label *orderTime() const { return m_orderTime; }
    Label *winnerPaid() const { return m_winnerPaid; }
    Label *tureTime() const { return m_tureTime; }
    Label *resultLab() const { return m_resultLab; }
    Label *tureLleiText() const { return m_tureLleiText; }
    Label *profitLoss() const { return m_profitLoss; }
    // Kept from the last record set and not drawn by the row; empty, and 0 for leixingInt, before
    // that.
    const QString &touzhuLX() const { return m_touzhuLX; }
    int leixingInt() const { return m_leixingInt; }

    static QColor colorOf(RecordTone tone);

protected:
    void layoutSubviews() override;

private:
    Label *addLabel(qreal fontSize);
    static void show(Label *label, const RecordText &text);

    ImageView *m_diimage;
    Label *m_qishuLab;
    Label *m_tureTime;
    // Holds the captions of the lines below the bet, top to bottom; m_touzhuLAB is not among them.
    QList<Label *> m_captions;
    Label *m_leixingLab;
    Label *m_touzhuLAB;
    Label *m_orderTime;
    Label *m_winnerPaid;
    Label *m_resultLab;
    Label *m_tureLleiText;
    Label *m_profitLoss;
    QString m_touzhuLX;
    int m_leixingInt = 0;
};
