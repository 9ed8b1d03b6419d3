#pragma once
#include "Common/FatherViewController.h"
#include "lobby/MessageList.h"
#include "platform/views/TableView.h"
#include "ui/ADModel.h"
#include "ui/LoopingStrip.h"

#include <QDate>
#include <QList>

class Button;
class ImageView;
class Label;
class RefreshFooter;
class RefreshHeader;
class WPAdView;

// The notices tab root ("动态"), made new at every root rebuild: the
// operator's notices and the member's personal messages behind two
// buttons, the stored banner above them, unread dots on the rows and the
// buttons, and the third tab's badge kept up to date.
class DynamicsViewController : public FatherViewController,
                               private TableViewDataSource,
                               private TableViewDelegate,
                               private WPAdViewDelagate {
    Q_OBJECT
public:
    explicit DynamicsViewController(QObject *parent = nullptr);

    void BuddyMsgClick();
    void SystemMsgClick();
    // Notices page `page`; a page beyond 1 only after a pull-up asked for it.
    void readDataWithUrl();
    // Personal-messages page `messpage`.
    void readMessWithUrl();
    // The unread-message check, then the new-notice check.
    void getmessage();
    // The new-notice check.
    void readDataWithUrl2();
    void modificationWithMessageid(const QString &messageid);

    bool types() const { return m_types; }
    const QList<MessageMode> &dataArr() const { return m_notices.records(); }
    int page() const { return m_notices.page(); }
    int pagesize() const { return m_notices.lastCount(); }
    bool pageplus() const { return m_pageplus; }
    const QList<MessageMode> &messArr() const { return m_messages.records(); }
    const QStringList &messReadArr() const { return m_messages.readFlags(); }
    int messpage() const { return m_messages.page(); }
    int messpagesize() const { return m_messages.lastCount(); }
    const QString &membID() const { return m_membID; }
    const QDate &curTime() const { return m_curTime; }
    const QList<ADModel> &adObjArray() const { return m_adObjArray; }

    // The stored banner; null without a stored banner list.
    WPAdView *adView() const { return m_adView; }
    Button *BuddyMessageBtn = nullptr;
    Button *SystemMessageBtn = nullptr;
    ImageView *tongzhiXian = nullptr;
    ImageView *xiaoxiXian = nullptr;
    ImageView *newgg = nullptr;
    ImageView *newmessage = nullptr;
    // The hint over the list that shows; each list keeps its own text.
    Label *tishiLab = nullptr;
    TableView *tableView = nullptr;
    RefreshHeader *refreshHeader = nullptr;
    RefreshFooter *refreshFooter = nullptr;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void didSelectRow(TableView &table, const IndexPath &indexPath) override;
    void adView(View &adView, int num) override;

    void buildButtons(qreal top);
    void buildTable(qreal top);
    void buildBanner();
    // Underline, title colours and list of the notices (true) or the messages.
    void showList(bool notices);
    MessageList &shownList() { return m_types ? m_notices : m_messages; }
    const MessageList &shownList() const { return m_types ? m_notices : m_messages; }
    void showAskingHint(const MessageList &list);
    // Keeps the hint of `list`; the label shows it when `list` shows, is empty and `visible` holds.
    void setHint(const MessageList &list, const QString &text, bool visible);
    void noticesAnswered();
    void messagesAnswered();
    void endRefreshing();
    void pullUp();
    void openDetail(const MessageMode &message, int types);

    bool m_types = true;
    bool m_pageplus = false;
    MessageList m_notices{MessageList::Kind::Notices};
    MessageList m_messages{MessageList::Kind::PersonalMessages};
    QString m_noticesHint;
    QString m_messagesHint;
    QString m_membID;
    QDate m_curTime;
    QList<ADModel> m_adObjArray;
    WPAdView *m_adView = nullptr;
};
