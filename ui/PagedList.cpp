/*
 * Keeps the page counter and runs one request at a time, reading each reply on a worker. refresh()
 * and loadMore() set the counter before requestPage() builds the address from it. A failure or
 * refusal takes the counter back.
 */
#include "ui/PagedList.h"

#include "Common/AFHttpRequestManager.h"
#include "platform/core/Dispatch.h"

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
    // With pages of 20, a last reply of 20 rows asks for more and one of 19 ends the list.
    if (m_lastCount < m_pageSize)
        return false;
    ++m_page;
    requestPage();
    return true;
}

void PagedList::requestPage()
{
    QObject *request = m_request.start();
    emit asking();
    AFHttpRequestManager().httpGetManager(
        pageUrl(), {}, request,
        [this, request](const QJsonValue &reply) {
            // A later request drops this one, whose reading then applies nothing.
            dispatch::globalAsync(
                request, [read = reading(), reply] { return read(reply); },
                [this, request](const Applying &apply) {
                    // Finished before answered() goes out, so its listeners find isLoading()
                    // false.
                    m_request.finish(request);
                    if (const std::optional<int> count = apply())
                        m_lastCount = *count;
                    else
                        stepBackFromFailedPage();
                    emit answered();
                });
        },
        [this, request](const QString &) {
            m_request.finish(request);
            stepBackFromFailedPage();
            emit answered();
        });
}

void PagedList::stepBackFromFailedPage()
{
    // If page 3 fails the counter returns to 2 and the next loadMore() asks for 3 again; page 1
    // stays 1.
    if (m_page > 1)
        --m_page;
}
