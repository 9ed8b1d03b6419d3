#pragma once
#include "platform/core/Dispatch.h"
#include "platform/views/TableView.h"
#include "platform/views/View.h"
#include "ui/CTTextDisplayView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>

class Button;

// The odds sheet "赔率说明": the room's explanation under "【特殊说明】" with
// the link "查看回水规则", and in table mode an odds table of the room's
// play rows above it, shown once a worker has measured the rows' heights.
// It makes no request; the opener hands it the rows and the text, and the
// link's action.
class PeiLvInfoView : public View,
                      public TableViewDataSource,
                      public TableViewDelegate,
                      public CTTextDisplayViewDelegate {
    Q_OBJECT
public:
    using HuiShuiBlock = std::function<void(const QString &)>;

    // `daxiao`: rows read through "name" and "Info"; `description`: plain text.
    PeiLvInfoView(const QRectF &frame, const QJsonArray &daxiao, const QString &description, bool isHaveBiaoGe,
                  QWidget *parent = nullptr);

    void setRoom_level(const QString &roomLevel) { m_room_level = roomLevel; }
    const QString &room_level() const { return m_room_level; }
    // Run with "回水规则" when the member touches the link.
    void setHuiShuiBlock(HuiShuiBlock block) { m_huiShuiBlock = std::move(block); }

    // Adds the sheet to the application window.
    void show();
    // The close button: takes the sheet off its superview.
    void cancelBtnClick();

    const QList<QJsonObject> &daXiaoArr() const { return m_daXiaoArr; }
    const QString &descriptionStr() const { return m_descriptionStr; }
    TableView *tableView() const { return m_tableView; }

    // Height of `text` in the system font of 15 points within `contentWidth`, on as many lines as it needs.
    static qreal getHeightWithAttributedString(const QString &text, qreal contentWidth);
    // An odds-table row's height: that height at width 154 plus 2, at least 40.
    static qreal getCellHeightWithAttributedString(const QString &text);

    // TableViewDataSource
    int numberOfSections(TableView &table) override;
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    // TableViewDelegate
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForHeader(TableView &table, int section) override;
    qreal heightForFooter(TableView &table, int section) override;
    View *viewForHeader(TableView &table, int section) override;
    View *viewForFooter(TableView &table, int section) override;
    // CTTextDisplayViewDelegate
    void ct_textDisplayView(CTTextDisplayView *view, const QMap<QString, QString> &obj) override;

    static const QString &linkText();  // "查看回水规则"

private:
    bool isOddsSection(int section) const { return m_isHaveBiaoGe && section == 0; }
    void fillOddsRow(View *content, int row, qreal height) const;
    void fillExplanationRow(View *content) const;
    View *explanationHeader();

    dispatch::ListFreedOffMain<QJsonObject> m_daXiaoArr;
    dispatch::ListFreedOffMain<qreal> m_oddsRowHeights;  // of the table's rows, once measured
    QString m_descriptionStr;
    bool m_isHaveBiaoGe;
    QStringList m_titleArr;
    QString m_room_level;
    HuiShuiBlock m_huiShuiBlock;
    TableView *m_tableView;
};
