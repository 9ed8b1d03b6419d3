#pragma once
#include <QByteArray>
#include <QIODevice>

// A request body that can be read once and never rewound. The network
// layer sends a request again when its connection closes before any answer,
// and to do so it must rewind the body; with this one it cannot, so the
// request fails instead of reaching the server a second time. An empty one
// gives a GET the same guard.
class SendOnceBody : public QIODevice {
public:
    explicit SendOnceBody(QByteArray body, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_body.size(); }
    bool reset() override { return false; }
    bool seek(qint64 position) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_body;
};
