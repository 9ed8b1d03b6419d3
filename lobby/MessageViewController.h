/*
 * Declares a screen that owns its message list and is itself the table's data source and delegate;
 * the inheritance is private, so other classes cannot use it in those roles. The public accessors
 * read through to m_messages, which leaves no second copy of rows, flags or page number to keep in
 * step.
 */
#pragma once
#include "Common/FatherViewController.h"
#include "lobby/MessageList.h"
#include "platform/views/TableView.h"

class Label;
class RefreshFooter;
class RefreshHeader;

// The member's personal messages alone ("我的消息"), ten a page, opened
// from the side menu. Opening a message marks it read.
class MessageViewController : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit MessageViewController(QObject *parent = nullptr);

    // Page `page` of the messages.
    void readDataWithUrl();
    // Passes the id on to the server and nothing more; the row's own flag is changed separately,
    // in didSelectRow().
    void modificationWithMessageid(const QString &messageid);

    const QList<MessageMode> &dataArr() const { return m_messages.records(); }
    // One flag for each entry of dataArr(), at the same index.
    const QStringList &readArr() const { return m_messages.readFlags(); }
    int page() const { return m_messages.page(); }
    int gueren() const { return m_messages.lastCount(); }

    // The four view pointers are null until viewDidLoad() fills them.
    TableView *tableView = nullptr;
    Label *tishiLab = nullptr;
    RefreshHeader *refreshHeader = nullptr;
    RefreshFooter *refreshFooter = nullptr;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void didSelectRow(TableView &table, const IndexPath &indexPath) override;
    void answered();

    MessageList m_messages{MessageList::Kind::PersonalMessages};
};
