#pragma once
#include "Common/FatherViewController.h"

#include <QStringList>

// A base screen that writes its life-cycle calls into a shared log as
// "<name> <call>", and paints itself in one colour.
class RecordingScreen : public FatherViewController {
    Q_OBJECT
public:
    RecordingScreen(const QString &name, QStringList *log, const QColor &color = Qt::white);
    ~RecordingScreen() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void record(const char *call);

    QString m_name;
    QStringList *m_log;
    QColor m_color;
};
