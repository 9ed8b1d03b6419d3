/*
 * Declares a base screen that pairs an on/off flag with the tap recognizer it controls.
 */
#pragma once
#include "Common/FatherViewController.h"

class TapGesture;

// A screen whose background tap ends editing in its view.
class HDViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    bool endEditingWhenTap() const { return m_endEditingWhenTap; }
    void setEndEditingWhenTap(bool endEditing);
    TapGesture *tapRecognizer() const { return m_tapRecognizer; }

protected:
    void viewDidLoad() override;

private:
    void tapViewAction();

    bool m_endEditingWhenTap = false;
    // Set while m_endEditingWhenTap is true and null otherwise; setEndEditingWhenTap changes both
    // together.
    TapGesture *m_tapRecognizer = nullptr;
};
