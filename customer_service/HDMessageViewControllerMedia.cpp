// The service chat's media: images, voice, video, places, forms, downloads
// and the long-press menu.
#include "customer_service/HDMessageViewController.h"

void HDMessageViewController::_imageMessageCellSelected(const MessageModelPtr &) {}
void HDMessageViewController::_audioMessageCellSelected(const MessageModelPtr &) {}
void HDMessageViewController::_videoMessageCellSelected(const MessageModelPtr &) {}
void HDMessageViewController::_locationMessageCellSelected(const MessageModelPtr &) {}
void HDMessageViewController::_fileMessageCellSelected(const MessageModelPtr &) {}
void HDMessageViewController::_formMessageCellSelected(const MessageModelPtr &) {}
void HDMessageViewController::_downloadMessageAttachments(const Message &) {}
void HDMessageViewController::_stopAudioPlayingWithChangeCategory(bool) {}
void HDMessageViewController::handleLongPress(const QPointF &) {}
void HDMessageViewController::showMenuViewController(View *, const IndexPath &, int) {}
