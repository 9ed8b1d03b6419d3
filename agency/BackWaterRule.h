#pragma once
#include "Common/FatherViewController.h"
#include "agency/VipEmode.h"
#include "platform/views/TableView.h"
#include "ui/CTTextDisplayView.h"

#include <QJsonArray>
#include <QList>
#include <QStringList>
#include <array>

class Label;
class ScrollView;

// The platform's rebate rules: once everything it waits for has come, the
// two conditions the server sets, one section per enabled level with its
// loss bands and rates, and the rule text whose link opens the account
// records. Opened from the rebates screen it takes that screen's level
// states; opened with none it asks for them. The back button pops it.
class BackWaterRule : public FatherViewController,
                      private TableViewDataSource,
                      private TableViewDelegate,
                      private CTTextDisplayViewDelegate {
    Q_OBJECT
public:
    explicit BackWaterRule(QObject *parent = nullptr);

    // The level states ("level_type", "rule_state", "level_name") and the
    // number of enabled levels, when the opener has them; set before loading.
    void setStateArr(const QJsonArray &states) { m_stateArr = states; }
    void setPulsNum(int enabled) { m_pulsNum = enabled; }
    const QJsonArray &stateArr() const { return m_stateArr; }
    int pulsNum() const { return m_pulsNum; }

    // Rate lists answered so far, and whether the page shows everything.
    int plus() const { return m_plus; }
    bool isComplete() const { return m_complete; }
    // The enabled levels' type codes ("1" to "3") and names, in the states' order.
    const QStringList &typeArr() const { return m_typeArr; }
    const QStringList &typeNameArr() const { return m_typeNameArr; }
    // The loss bands of levels 1, 2 and 3.
    const QList<VipEmode> &dataArr2() const { return m_tiers[0]; }
    const QList<VipEmode> &dataArr() const { return m_tiers[1]; }
    const QList<VipEmode> &dataArr3() const { return m_tiers[2]; }
    // What a level's heading says of its rate list: "获取失败", or nothing.
    const QString &failureText(int level) const { return m_failures[level - 1]; }

    Label *tishiLab3() const { return m_tishiLab3; }
    Label *zhuLab() const { return m_zhuLab; }
    Label *biLab() const { return m_biLab; }
    Label *tiLab() const { return m_tiLab; }
    Label *dingLab() const { return m_dingLab; }
    Label *shuaLab() const { return m_shuaLab; }
    Label *tiaoLab() const { return m_tiaoLab; }
    Label *seleRecordLab() const { return m_seleRecordLab; }
    CTTextDisplayView *CTText() const { return m_CTText; }
    TableView *tableNew() const { return m_tableNew; }
    ScrollView *contentView() const { return m_contentView; }
    qreal tableNewHeight() const { return m_tableNewHeight; }
    qreal contentHei() const { return m_contentHei; }
    qreal rowHeight() const { return m_rowHeight; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftMenuBtnClick() override;

private:
    Label *addContentLabel(qreal y, qreal height, const QString &text, qreal fontSize);
    void readLevelStates();
    void stateArrNotNnil();
    void readTiers(int level);
    void readConditions();
    void readDataEnd();
    void complete();

    int numberOfSections(TableView &table) override;
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForHeader(TableView &table, int section) override;
    qreal heightForFooter(TableView &table, int section) override;
    View *viewForHeader(TableView &table, int section) override;
    void ct_textDisplayView(CTTextDisplayView *view, const QMap<QString, QString> &obj) override;
    int levelOfSection(int section) const;

    QJsonArray m_stateArr;
    int m_pulsNum = 0;
    int m_plus = 0;
    bool m_complete = false;
    QStringList m_typeArr;
    QStringList m_typeNameArr;
    std::array<QList<VipEmode>, 3> m_tiers;
    std::array<QString, 3> m_failures;
    ScrollView *m_contentView = nullptr;
    Label *m_tishiLab3 = nullptr;
    Label *m_tiLab = nullptr;
    Label *m_zhuLab = nullptr;
    Label *m_biLab = nullptr;
    Label *m_dingLab = nullptr;
    Label *m_shuaLab = nullptr;
    Label *m_tiaoLab = nullptr;
    Label *m_seleRecordLab = nullptr;
    CTTextDisplayView *m_CTText = nullptr;
    TableView *m_tableNew = nullptr;
    qreal m_tableNewHeight = 0;
    qreal m_contentHei = 0;
    qreal m_rowHeight = 0;
};
