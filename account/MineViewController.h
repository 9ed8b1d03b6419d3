#pragma once
#include "Common/FatherViewController.h"
#include "account/MineRows.h"
#include "platform/media/ImagePickerController.h"
#include "platform/views/TableView.h"

#include <QList>
#include <QPointer>

class AFHttpRequestManager;
class Button;
class Label;
class Mytable;

// The member tab's root ("我的"): a header with the avatar, nickname and
// signature, and a menu whose rows follow the member's user group type and
// the lucky draw's offer, each opening a screen; the first row shows the
// balance. The avatar can be changed from the album and is uploaded as a
// small JPEG. It keeps the third tab's badge up to date.
class MineViewController : public FatherViewController,
                           private TableViewDataSource,
                           private TableViewDelegate,
                           private ImagePickerDelegate {
    Q_OBJECT
public:
    explicit MineViewController(QObject *parent = nullptr);
    ~MineViewController() override;

    QList<MineRow> logoTitleArray;
    Mytable *myTable = nullptr;
    Button *mineFaceBtn = nullptr;
    Label *nickNameLab = nullptr;
    Label *signLab = nullptr;
    // The balance label of the wallet row, while that row is on screen.
    QPointer<Label> moneyLab;
    // False while a picked avatar is on its way: the next appearance keeps it.
    bool huoquIma = true;
    AFHttpRequestManager *httpManager = nullptr;
    QPointer<View> tishiView;
    View *tishiBottonView = nullptr;

    void getAmount();
    void updataMoneyWithStr(const QString &text);
    void getmessage();
    void readDataWithUrl();
    void readUserGroupType();
    void refresh(qint64 grouptype);
    void reloadTab();
    void addTableHeaderView();
    void changeSignBtnClick();
    void cellBtnClicked(Button *button);

    // The avatar's source sheet over the window.
    void chageMineFaceBtnClick();
    void headImatishikuang();
    void quxiaotouAction();
    void headimagchange(Button *button);
    void removeTishiViewWithTime();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                            const PickedPicture &picked) override;

    void showHeaderTexts();
    void showAvatar(const QImage &image);
    // Uploads the picked square as the member's avatar.
    void uploadAvatar(const QImage &edited);
    void showWalletText(const QString &text);

    // The wallet row's text: "获取中..." or the balance.
    QString m_balanceText;
};
