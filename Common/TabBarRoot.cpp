#include "Common/TabBarRoot.h"

#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

TabBarRoot::~TabBarRoot()
{
    // The overlay views may stand on the window; they go with the tab root.
    delete cztitle;
    delete czlab1;
    delete czmask.data();
    delete czdiImag;
}

void TabBarRoot::closeRechargeOverlay()
{
    if (czlab1)
        czlab1->removeFromSuperview();
    if (cztitle)
        cztitle->removeFromSuperview();
    if (czmask) {
        czmask->removeFromSuperview();
        czmask->deleteLater();
    }
    czmask = nullptr;
}
