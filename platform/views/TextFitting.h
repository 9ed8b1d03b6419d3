#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/TextLayout.h"

#include <functional>

// Making a text fit a place: shrinking its fonts, or cutting it short with
// an ellipsis.
namespace TextFitting {

// The largest share of the font size from `minimumScale` up to 1 at which
// `fits` holds. 1 when the text fits as it is or when `minimumScale` is 0
// (no shrinking) or 1 and above; `minimumScale` when nothing fits.
qreal shrinkScale(qreal minimumScale, const std::function<bool(qreal scale)> &fits);

// `text` as one line no wider than `width`: the characters at its head,
// middle or tail give way to an ellipsis in the attributes of the first
// of them. A text that fits stays as it is.
AttributedString elided(const AttributedString &text, qreal width, Qt::TextElideMode mode,
                        const TextLayout::Options &options);

}  // namespace TextFitting
