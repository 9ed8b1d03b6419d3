/*
 * A screen that appends its name and each lifecycle call to a log shared with the test, so the
 * order of calls across several screens can be compared.
 */
#include "tests/Common/RecordingScreen.h"

#include "platform/views/ImageView.h"

RecordingScreen::RecordingScreen(const QString &name, QStringList *log, const QColor &color)
    : m_name(name), m_log(log), m_color(color)
{
}

// The destructor writes as well, so the log must outlive every screen that uses it.
RecordingScreen::~RecordingScreen() { record("destroyed"); }

void RecordingScreen::record(const char *call) { m_log->append(m_name + QLatin1Char(' ') + QLatin1String(call)); }

void RecordingScreen::viewDidLoad()
{
    // The base class runs first in each override, so an entry means that its work for that step is
    // done.
    FatherViewController::viewDidLoad();
    // The colour lets a test recognize this screen in a shot.
    backGroundView()->setBackgroundColor(m_color);
    record("viewDidLoad");
}

void RecordingScreen::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    record("viewWillAppear");
}

void RecordingScreen::viewDidAppear(bool animated)
{
    FatherViewController::viewDidAppear(animated);
    record("viewDidAppear");
}

void RecordingScreen::viewWillDisappear(bool animated)
{
    FatherViewController::viewWillDisappear(animated);
    record("viewWillDisappear");
}

void RecordingScreen::viewDidDisappear(bool animated)
{
    FatherViewController::viewDidDisappear(animated);
    record("viewDidDisappear");
}
