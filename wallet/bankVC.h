#pragma once
#include "Common/FatherViewController.h"
#include "platform/views/TableView.h"

#include <QPointer>
#include <QStringList>

class AFHttpRequestManager;
class Button;
class ImageView;
class Label;
class SubmitGuard;
class TextField;

// The bank card: asks whether one is bound, then shows it read-only with a
// change button, the form for a first card, or the change form with the
// holder's name fixed. One request binds and changes.
class bankVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit bankVC(QObject *parent = nullptr);

    // 2 opens straight into the change form when a card is bound; set before the push.
    void setType(int type) { m_type = type; }
    int type() const { return m_type; }
    bool issetbank = false;  // the read-only view shows
    bool isSet = false;      // the form changes a bound card
    QStringList bankType;
    QPointer<View> bgview;   // the open bank picker's backdrop

    TextField *nameField = nullptr;
    TextField *banckTypeField = nullptr;
    TextField *bankNumberField = nullptr;
    TextField *bankAddressField = nullptr;
    TextField *passField = nullptr;
    Label *txianPassLab = nullptr;
    Label *humingLab = nullptr;
    Label *bankLab = nullptr;
    Label *bankIDlab = nullptr;
    Label *addressLab = nullptr;
    Label *khxmLab = nullptr;
    Label *yhmcLab = nullptr;
    Label *khzhLab = nullptr;
    Label *khdzLab = nullptr;
    Button *typeBut = nullptr;
    ImageView *jiantouIma = nullptr;
    Label *tishiLab = nullptr;
    Button *confirmBtn = nullptr;
    qreal buttonHigh() const { return m_buttonHigh; }

    void getBankInformation();
    void issetBank();
    void isnotsetBank();
    void bindingBank();
    void seleBank();
    void singleGestClick();

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void layOut();
    void showLoading();
    void cardStateAnswered(const QJsonValue &reply);
    void enterChangeForm();
    void setButtonHigh(qreal high);
    void setConfirmImages(const QString &normal, const QString &highlighted);
    void setCaptions(const QStringList &texts);
    void sendChange();
    static void changeAnswered(const QPointer<bankVC> &self, const QJsonValue &reply);
    void createType(Button *button, qreal height);
    void closePicker();
    QList<View *> formViews() const;
    QList<Label *> cardLabels() const;
    QList<Label *> captions() const;

    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void didSelectRow(TableView &table, const IndexPath &indexPath) override;

    int m_type = 0;
    qreal m_buttonHigh = 66;
    qreal m_lastRowBottom = 0;
    AFHttpRequestManager *m_http;
    SubmitGuard *m_guard = nullptr;
};
