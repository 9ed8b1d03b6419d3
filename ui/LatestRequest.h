#pragma once
#include <QObject>
#include <QPointer>

// The contexts of a series of requests, one at a time: each request gets a
// context of its own and a new one destroys the context before, so that what
// is tied to an earlier request (its reply, the reading of its reply) applies
// nothing. The contexts are children of the owner: once it has gone, no
// answer applies either. Main thread only.
class LatestRequest {
public:
    explicit LatestRequest(QObject *owner) : m_owner(owner) {}
    LatestRequest(const LatestRequest &) = delete;
    LatestRequest &operator=(const LatestRequest &) = delete;

    // The context of a new request; the context of the one before is destroyed.
    QPointer<QObject> start();
    // The request of `context` has ended, answered or not. Its context goes
    // later, so this may be called from a block tied to it.
    void finish(QObject *context);
    // The latest request has started and not finished.
    bool isUnderWay() const { return !m_latest.isNull(); }

private:
    QObject *const m_owner;
    QPointer<QObject> m_latest;
};
