/*
 * Declares the Qt plugin object that serves as the program's network engine. Calls that answer
 * later take a context object, and their answers are dropped once that object is gone.
 */
#pragma once
#include "platform/net/NetworkEngine.h"

#include <QObject>

// The module's entry: the network over Qt Network.
class EnginePlugin : public QObject, public NetworkEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVORAN_NETWORK_ENGINE_IID)
    Q_INTERFACES(NetworkEngine)
public:
    void send(const HttpExchange &exchange, QObject &context, HttpTransferEvents events) override;

    bool hasStatusBackend() const override;
    bool loadStatusBackend() override;
    NetworkState state() const override;
    // The callback carries no state: it only tells that state() may now answer differently.
    void watchState(QObject &context, std::function<void()> changed) override;

    void askLocalServer(const QString &name, bool abstractName, const QByteArray &greeting, int deadlineMs,
                        QObject &context, std::function<void(bool answered)> done) override;

    void lookUpHost(const QString &name, QObject &context, std::function<void(bool found)> done) override;
    QString ipv4AddressOf(const QString &name) const override;
    bool isLoopbackAddress(const QString &host) const override;
};
