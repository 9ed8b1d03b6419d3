#include "ui/PagedList.h"

#include "Common/AFHttpRequestManager.h"

PagedList::PagedList(int pageSize, QObject *parent) : QObject(parent), m_pageSize(pageSize) {}

void PagedList::refresh()
{
    m_page = 1;
    requestPage();
}

bool PagedList::loadMore()
{
    if (isLoading())
        return true;
    if (m_lastCount < m_pageSize)
        return false;
    ++m_page;
    requestPage();
    return true;
}

void PagedList::requestPage()
{
    delete m_request;
    m_request = new QObject(this);
    QObject *request = m_request;
    emit asking();
    AFHttpRequestManager().httpGetManager(
        pageUrl(), {}, request,
        [this, request](const QJsonValue &reply) {
            delete request;
            if (const std::optional<int> count = applyReply(reply))
                m_lastCount = *count;
            else
                stepBackFromFailedPage();
            emit answered();
        },
        [this, request](const QString &) {
            delete request;
            stepBackFromFailedPage();
            emit answered();
        });
}

void PagedList::stepBackFromFailedPage()
{
    if (m_page > 1)
        --m_page;
}
