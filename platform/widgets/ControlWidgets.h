#pragma once

// Every control widget at once, and QLabel, which DialogBuilder.cpp takes from here: only until
// Wnd.cpp, DialogBuilder.cpp and DialogFrame.cpp include the headers of the widgets they use,
// as the rest of platform/ does. Private to platform/.

#include <QLabel>

#include "BitmapStatic.h"
#include "Buttons.h"
#include "GroupFrame.h"
#include "LineEdit.h"
#include "SegmentedProgress.h"
#include "SpinButton.h"
#include "StatusBar.h"
#include "TextEdit.h"
