/*
 * Ends editing on a background tap by keeping one tap recognizer on the view, added and removed by
 * a switch that viewDidLoad turns on.
 */
#include "customer_service/HDViewController.h"

#include "platform/views/TapGesture.h"

void HDViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setEndEditingWhenTap(true);
}

void HDViewController::setEndEditingWhenTap(bool endEditing)
{
    // Without this check a second true would add another recognizer and lose the pointer needed to
    // remove the first.
    if (endEditing == m_endEditingWhenTap)
        return;
    m_endEditingWhenTap = endEditing;
    if (endEditing) {
        m_tapRecognizer = new TapGesture([this](GestureRecognizer &recognizer) {
            if (recognizer.state() == GestureRecognizer::State::Ended)
                tapViewAction();
        });
        // Taps still reach the buttons and fields under them.
        m_tapRecognizer->setCancelsTouchesInView(false);
        view()->addGestureRecognizer(m_tapRecognizer);
    } else {
        view()->removeGestureRecognizer(m_tapRecognizer);
        m_tapRecognizer = nullptr;
    }
}

void HDViewController::tapViewAction() { view()->endEditing(); }
