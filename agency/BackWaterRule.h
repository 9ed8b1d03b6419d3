#pragma once
#include "Common/FatherViewController.h"

#include <QJsonArray>

class Label;

// The platform's rebate rules, as yet only the rebate levels: handed none,
// it asks the server for them when it loads, and lists the enabled ones.
// The back button pops it.
class BackWaterRule : public FatherViewController {
    Q_OBJECT
public:
    explicit BackWaterRule(QObject *parent = nullptr);

    // The level states ("level_type", "rule_state", "level_name") and the
    // number of enabled levels, when the opener has them; set before loading.
    void setStateArr(const QJsonArray &states) { m_stateArr = states; }
    void setPulsNum(int enabled) { m_pulsNum = enabled; }
    const QJsonArray &stateArr() const { return m_stateArr; }
    int pulsNum() const { return m_pulsNum; }

    // The waiting text, hidden once the levels are shown, and the names of the enabled levels.
    Label *tishiLab3() const { return m_tishiLab3; }
    const QStringList &typeNameArr() const { return m_typeNameArr; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void readLevelStates();
    void stateArrNotNnil();

    QJsonArray m_stateArr;
    int m_pulsNum = 0;
    QStringList m_typeNameArr;
    Label *m_tishiLab3 = nullptr;
};
