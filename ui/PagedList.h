#pragma once
#include "ui/LatestRequest.h"

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// A list that the server gives a page at a time. Page 1 comes on opening
// and on a pull-down; a pull-up asks the next page only after a full page.
// A later page that fails (in transport or refused) leaves the counter on
// the page before, so the next pull-up asks it again instead of skipping
// it. A pull-down drops the request under way, and replies are dropped when
// the list goes. A reply is read on a worker and only applied on the main
// thread, so a long one never holds the main thread while its rows are built.
class PagedList : public QObject {
    Q_OBJECT
public:
    int page() const { return m_page; }
    // Rows of the last reply that the server accepted.
    int lastCount() const { return m_lastCount; }
    bool isLoading() const { return m_request.isUnderWay(); }

    // Pull-down: page 1 again.
    void refresh();
    // Pull-up: asks the next page after a full one and returns true; false
    // when the last page was short (no more rows). While a request is under
    // way it asks nothing and returns true.
    bool loadMore();
    // Asks the server for page `page`.
    void requestPage();

signals:
    // A request went out.
    void asking();
    // A reply or a transport failure has been applied.
    void answered();

protected:
    PagedList(int pageSize, QObject *parent);

    void setPage(int page) { m_page = page; }
    // The address of page `page`.
    virtual QString pageUrl() const = 0;

    // Applies what was read from a reply to the list, on the main thread;
    // gives the number of rows the reply held when the server accepted it,
    // or nothing when it refused.
    using Applying = std::function<std::optional<int>()>;
    // Reads a reply on a worker: builds what takes time (the rows' models)
    // and hands back the step that applies it. It runs beside the main
    // thread, so it reads nothing of the list but what it captured.
    using Reading = std::function<Applying(const QJsonValue &reply)>;
    // How this list reads its replies; asked on the main thread.
    virtual Reading reading() = 0;

private:
    void stepBackFromFailedPage();

    const int m_pageSize;
    int m_page = 1;
    int m_lastCount = 0;
    LatestRequest m_request{this};
};
