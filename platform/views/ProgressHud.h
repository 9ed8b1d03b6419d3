#pragma once
#include "platform/views/View.h"

class ActivityIndicator;
class Label;

// A small dark box centred on a view while something runs: a spinning
// wheel, a view of the caller's or nothing, above one line of text. The HUD
// covers the whole view it stands on and, like any view, takes the touches
// that land there, so the view waits; with its user interaction off they
// pass through to the view. A HUD is transparent until it is shown.
class ProgressHud : public View {
    Q_OBJECT
public:
    enum class Mode { Indeterminate, CustomView, Text };

    // A hidden HUD covering `view`, added as its front-most subview.
    explicit ProgressHud(View *view);

    // A new HUD on `view`, shown; it goes away once hidden.
    static ProgressHud *showAddedTo(View *view, bool animated);
    // Hides the HUD of `view` (forView) and lets it go away once hidden.
    // False when the view shows none.
    static bool hideForView(View *view, bool animated);
    // The front-most HUD on `view` that is showing, or nullptr.
    static ProgressHud *forView(View *view);

    // Covers the superview again and fades in (0.3 s) or appears at once.
    void show(bool animated);
    // Fades out (0.3 s) or vanishes at once; a show() before the end wins.
    void hide(bool animated);
    // From show() to the next hide().
    bool isShowing() const { return m_showing; }

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString labelText() const;
    void setLabelText(const QString &text);
    // Shown at its own frame size in the CustomView mode only; the HUD owns it.
    View *customView() const { return m_customView; }
    void setCustomView(View *view);
    // The box is at least this big.
    QSizeF minSize() const { return m_minSize; }
    void setMinSize(const QSizeF &size);
    // When set, hiding takes the HUD off its view and deletes it.
    bool removesFromSuperviewOnHide() const { return m_removesOnHide; }
    void setRemovesFromSuperviewOnHide(bool removes) { m_removesOnHide = removes; }

    // The dark box, which holds the wheel or custom view and the text.
    View *bezel() const { return m_bezel; }

protected:
    void layoutSubviews() override;

private:
    void showContent();
    void hidden();

    View *m_bezel;
    ActivityIndicator *m_indicator;
    Label *m_label;
    View *m_customView = nullptr;
    Mode m_mode = Mode::Indeterminate;
    QSizeF m_minSize;
    bool m_showing = false;
    bool m_removesOnHide = false;
    int m_fade = 0;
};
