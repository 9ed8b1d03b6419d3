#pragma once
#include "platform/views/AttributedString.h"

#include <QString>

class Button;
class CTTextDisplayView;
class CTTextDisplayViewDelegate;
class ImageView;
class Label;
class View;

// The panels of the alert forms, laid out on an alert view of the screen's
// size. The caller connects the buttons.
struct AlertPanel {
    View *root = nullptr;          // what is taken off the alert view on close
    ImageView *panel = nullptr;    // the white panel with the texts and buttons
    Button *okButton = nullptr;
    Button *cancelButton = nullptr;  // only in the OK-and-cancel form with cancel
    View *content = nullptr;  // a label, or a text column for a text of many screens
    CTTextDisplayView *richText = nullptr;  // only in the recharge alert
};

namespace AlertPanels {

// A title, a centred text and the long button of the button kind (or
// cancel and OK buttons).
AlertPanel message(View *alertView, const QString &title, const AttributedString &content,
                   const QString &butType, bool withCancel);
// The message panel with its text drawn from the rich-text markup, its
// links reported to `delegate`.
AlertPanel recharge(View *alertView, const QString &title, const QString &markup, const QString &butType,
                    CTTextDisplayViewDelegate *delegate);
// The scrolling notice: title, blue sub-title, text, blue time, "I see" button.
AlertPanel notice(View *alertView, const QString &title, const QString &titleOne,
                  const QString &content, const QString &time);

}  // namespace AlertPanels
