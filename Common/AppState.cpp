/*
 * Creates the process-wide state at first use and can put it back to its start values.
 */
#include "Common/AppState.h"

#include "Common/TabBarRoot.h"
#include "platform/views/View.h"

AppState *AppState::shared()
{
    // Never deleted, so code running during exit can still use it.
    static AppState *state = new AppState;
    return state;
}

void AppState::resetForTesting()
{
    customTabBar = nullptr;
    // Null rather than "", which IP tells apart.
    for (Locked<QString> *text : {&IP, &WANIPAdress, &UUID, &networkStatus, &loginToken, &hxisenable, &versionUrl})
        *text = QString();
    grouptype = QStringLiteral("1");
    netVersion = 0;
    state = 0;
    enabled = 0;
    isAnima = false;
    isHaveKeFuMessage = false;
    isInKeFuVC = false;
    assistiveTouch = nullptr;
    lastPlaySoundDate = {};
}
