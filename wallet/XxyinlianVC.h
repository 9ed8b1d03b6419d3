#pragma once
#include "platform/views/TableView.h"
#include "wallet/TransferFormVC.h"

#include <QStringList>

class ImageView;

// The report of a bank transfer to one of the operator's receiving bank
// accounts: the account with copy buttons, the depositor's name (with a
// dropdown of the names this member reported with before), card, bank,
// deposit method and amount, checked and sent with "SubmitTransMoney".
class XxyinlianVC : public TransferFormVC, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit XxyinlianVC(QObject *parent = nullptr);

    static constexpr int lastFieldTag = 203;

    // The receiving account.
    Label *bankLab = nullptr;
    Label *userLab = nullptr;
    Label *accLab = nullptr;
    Label *bankinfo = nullptr;
    Label *shuomingLab = nullptr;
    Label *ceshiLab = nullptr;
    Label *shoukuanrenLab = nullptr;
    ImageView *backImashou = nullptr;
    ScrollView *scrollView = nullptr;

    TextField *nickText = nullptr;
    TextField *accText = nullptr;
    TextField *timeText = nullptr;
    TextField *jineText = nullptr;
    TextField *fangshiText = nullptr;

    // The remembered names' dropdown and its pointer.
    TableView *backTab = nullptr;
    ImageView *imgv = nullptr;

    // The deposit methods; the one sent is rowint + 1.
    const QStringList pickdataArr{QStringLiteral("网银转账"), QStringLiteral("银行柜台")};
    int rowint = 0;

    void copyNick();
    void copyUser();
    void copyBank();
    // Opens the deposit-method picker.
    void fangshiWithPickview();
    // Checks the form and reports the transfer.
    void tijiaoB();

protected:
    void viewDidLoad() override;
    void reportAccepted() override;
    void formTapped() override;

private:
    void buildAccountBox();
    void buildDropdown();
    void showDropdown(bool shown);
    // The dropdown as tall as the stored names (three at most), reloaded.
    void fitDropdown();
    // The first failed check's text, or nothing.
    QString failedCheck() const;

    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void didSelectRow(TableView &table, const IndexPath &indexPath) override;

    Button *m_copyNick = nullptr;
    Button *m_copyUser = nullptr;
    Button *m_copyBank = nullptr;
    QStringList m_names;
};
