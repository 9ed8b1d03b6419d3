#pragma once
#include <QObject>
#include <functional>

// Main queue = the Qt main thread, global queue = the global QThreadPool.
namespace dispatch {

void mainAsync(std::function<void()> work);
void globalAsync(std::function<void()> work);
// Runs `work` on the main thread after `ms` milliseconds.
void mainAfter(int ms, std::function<void()> work);
bool isMainThread();

}  // namespace dispatch

// A one-shot or repeating timer whose handler runs on the main thread.
// Stops when destroyed; the owner keeps it as long as it should tick.
class DispatchTimer : public QObject {
    Q_OBJECT
public:
    DispatchTimer(int intervalMs, bool repeats, std::function<void()> handler,
                  QObject *parent = nullptr);
    ~DispatchTimer() override;
    void start();
    void stop();
    bool isActive() const;
    int interval() const { return m_intervalMs; }
    // Runs the handler once now, as a tick would (for tests and catch-up).
    void fire();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    int m_intervalMs;
    bool m_repeats;
    int m_timerId = 0;
    std::function<void()> m_handler;
};
