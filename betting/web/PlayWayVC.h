#pragma once
#include "Common/FatherViewController.h"

#include <QJsonValue>

class Label;
class WebView;

// The rules of play of one lottery: the operator's HTML, asked once when the
// screen loads and shown without running its scripts or loading anything
// from outside it.
class PlayWayVC : public FatherViewController {
    Q_OBJECT
public:
    explicit PlayWayVC(QObject *parent = nullptr);

    qint64 ID() const { return m_ID; }
    // Before the screen is shown; 0 when never set.
    void setID(qint64 lotteryId) { m_ID = lotteryId; }
    WebView *web() const { return m_web; }
    // The waiting text, shown until the reply arrives.
    Label *tishi() const { return m_tishi; }

    void readDataWithUrl();

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void showRules(const QJsonValue &reply);

    qint64 m_ID = 0;
    WebView *m_web = nullptr;
    Label *m_tishi = nullptr;
};
