#pragma once
#include <QObject>
#include <functional>
#include <memory>

struct NetworkState;

// Watches the network as the system reports it (the network engine's status)
// and reports its status to one handler, always on the main thread.
class Reachability : public QObject {
    Q_OBJECT
public:
    enum Status { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2, Unknown = -1 };

    static Reachability &shared();

    void setStatusChangeHandler(std::function<void(int status)> handler);
    // Reports the current status once, then every change. Without a backend (headless
    // machines, no network manager running) it reports Unknown once and nothing else.
    void startMonitoring();
    void stopMonitoring();
    // Reports a status as if the system had.
    void reportStatus(int status);
    // The status of what the system says: a link that reaches only the local network reaches no server.
    static int statusOf(const NetworkState &state);

private:
    Reachability() = default;
    void watch();
    void reportCurrent();

    std::function<void(int)> m_handler;
    // What a watch reports to; its end stops the watch.
    std::unique_ptr<QObject> m_watching;
    quint64 m_starts = 0;  // a start's answer from the bus counts only while no stop came after it
};
