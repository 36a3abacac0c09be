#pragma once

#include "platform/Button.h"

// Only exactly "checked" counts; an indeterminate box does not.
inline bool IsChecked(const CButton& box) {
    return box.GetCheck() == BST_CHECKED;
}
