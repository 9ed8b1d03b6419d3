#pragma once
#include "ui/RowPages.h"
#include "chatroom/JinYanModel.h"

#include <QList>

// The muted members, ten a page (PagedList): page 1 replaces the list, a
// further page appends to it, leaving out members already listed (a mute
// or a release between two pages shifts the server's pages). A reply the
// server refuses changes nothing.
class JinYanList : public RowPages<JinYanModel> {
    Q_OBJECT
public:
    static constexpr int pageSize = 10;

    explicit JinYanList(QObject *parent = nullptr);

    void requestJinYanListData() { requestPage(); }
    const QList<JinYanModel> &dataArr() const { return m_dataArr; }
    int backPage() const { return lastCount(); }
    // The server accepted the last reply (flag 1).
    bool lastReplyAccepted() const { return m_lastReplyAccepted; }
    // Takes the member out of the list; gives the row it had, or -1.
    int removeMember(const QString &memberid);

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<JinYanModel> rows, int count) override;

private:
    dispatch::ListFreedOffMain<JinYanModel> m_dataArr;
    bool m_lastReplyAccepted = false;
};
