#pragma once
#include "lobby/RoomModel.h"
#include "platform/core/Dispatch.h"
#include "platform/views/ViewController.h"
#include "ui/LatestRequest.h"

#include <QJsonArray>
#include <QList>

class AFHttpRequestManager;
class Button;
class ImageView;
class Label;
class Mytable;
class View;

// The room grades of one lottery: three cards, one above the other, each
// with the grade's name, note, members online and an odds button. A tap on
// a card runs the entry check of its grade and, allowed, opens the grade's
// room list; the odds button opens the grade's odds sheet.
class HouseGradesViewController : public ViewController {
    Q_OBJECT
public:
    explicit HouseGradesViewController(QObject *parent = nullptr);

    // 1 or 3; set before the screen is shown.
    void setLotteryID(qint64 lotteryID) { m_lotteryID = lotteryID; }
    qint64 lotteryID() const { return m_lotteryID; }
    const QList<RoomModel> &dataArr() const { return m_dataArr; }

    void requsetPeoNumData();
    void gradesBtnClick(Button *button);
    void requestIsCanGoRoom(const RoomModel &grade);
    void peiLvIfoBtnClick(Button *button);
    void requsetPeiLuInfo(const QString &gradeID);
    void goPeiLvIfoView(const QJsonArray &rows, const QString &description);
    void leftMenuBtnClick1();

    // Per card: the name, the note, the members online and their icon.
    const QList<Label *> &houseNameLabArr() const { return m_houseNameLabArr; }
    const QList<Label *> &houseInfLabArr() const { return m_houseInfLabArr; }
    const QList<Label *> &peopleNumLabs() const { return m_peopleNumLabs; }
    const QList<ImageView *> &peopleImgViews() const { return m_peopleImgViews; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setNavgationView();
    void buildContentView();
    // The grades of a reply's array, one for each element; runs on a worker.
    static QList<RoomModel> gradesOf(const QJsonArray &array);
    // Shows the grades of the latest reply on the cards.
    void fillCards(QList<RoomModel> grades);
    // The people label as wide as its text, the icon just left of it.
    void fitPeopleLabel(int card);

    qint64 m_lotteryID = 0;
    dispatch::ListFreedOffMain<RoomModel> m_dataArr;
    LatestRequest m_gradesRequest{this};
    AFHttpRequestManager *httpManger = nullptr;
    Mytable *m_table = nullptr;
    View *headerView = nullptr;
    QList<Label *> m_houseNameLabArr;
    QList<Label *> m_houseInfLabArr;
    QList<Label *> m_peopleNumLabs;
    QList<ImageView *> m_peopleImgViews;
};
